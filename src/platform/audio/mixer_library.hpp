#pragma once
// SDL2_mixer, opened when the first mixer backend is made. A headless run plays through the
// silent backend and never maps it, nor the decoders and synthesisers it brings along (about
// 2 MB of resident memory). It stays open for the rest of the process.

#include <SDL_mixer.h>

namespace engine::audio {

struct MixerLibrary {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QueryFormat = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;

    // Any thread. Opens the library once; null (with one developer error line) when it cannot
    // be opened or lacks a function.
    static const MixerLibrary* Get();
    // Whether Get has opened it in this process.
    static bool IsOpen();
};

}  // namespace engine::audio
