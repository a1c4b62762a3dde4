/*
 * Loads SDL2_mixer at run time and fills one table with its functions. Get hands Open to
 * OpenedOnce and returns the table or null, so a caller that gets a table can use every pointer in
 * it.
 */
#include "platform/audio/mixer_library.hpp"

#include "platform/core/shared_library.hpp"

namespace engine::audio {

namespace {

const MixerLibrary* Open() {
    // Static, so the library and the table outlive this call and the returned pointer stays valid.
    static SharedLibrary so;
    static MixerLibrary lib;
    const bool complete =
        so.Open("libSDL2_mixer-2.0.so.0", "sounds are timed but not heard") &&
        so.Resolve("Mix_Init", lib.Init) && so.Resolve("Mix_Quit", lib.Quit) &&
        so.Resolve("Mix_OpenAudio", lib.OpenAudio) && so.Resolve("Mix_CloseAudio", lib.CloseAudio) &&
        so.Resolve("Mix_QuerySpec", lib.QueryFormat) &&
        so.Resolve("Mix_AllocateChannels", lib.AllocateChannels) && so.Resolve("Mix_LoadWAV", lib.LoadWAV) &&
        so.Resolve("Mix_FreeChunk", lib.FreeChunk) && so.Resolve("Mix_PlayChannel", lib.PlayChannel) &&
        so.Resolve("Mix_HaltChannel", lib.HaltChannel) && so.Resolve("Mix_Playing", lib.Playing) &&
        so.Resolve("Mix_Pause", lib.Pause) && so.Resolve("Mix_Resume", lib.Resume) &&
        so.Resolve("Mix_Volume", lib.Volume);
    // The chain stops at the first failure and may leave lib half filled, so it is not handed out.
    if (!complete) return nullptr;
    return &lib;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    return OpenedOnce<MixerLibrary>::Get(&Open);
}

bool MixerLibrary::IsOpen() {
    return OpenedOnce<MixerLibrary>::IsOpen();
}

}  // namespace engine::audio
