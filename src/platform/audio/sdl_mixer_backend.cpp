/*
 * Decodes and plays clips through the mixer's channels and hands out voice ids in place of channel
 * numbers. Open gets the function table, opens a device or the fallback driver and sizes owner_ to
 * the channels; Load then decodes into the device's format. Play takes a channel and writes a
 * fresh id into owner_, and Stop, SetVolume and IsPlaying find the channel again through
 * ChannelOf. Sounds end by the mixer's own timing, so the times passed in are ignored.
 */
#include "platform/audio/sdl_mixer_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/mixer_library.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {

namespace {
struct MixChunkData : ClipData {
    const MixerLibrary* mix = nullptr;
    Mix_Chunk* chunk = nullptr;
    ~MixChunkData() override {
        if (chunk) mix->FreeChunk(chunk);
    }
};
constexpr int kInitialChannels = 32;

bool TryOpen(const MixerLibrary& mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undoes the init, so that a second attempt starts SDL audio anew and picks up the hinted
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

SdlMixerBackend::SdlMixerBackend(const char* fallbackDriver) {
    open_ = Open(fallbackDriver);
}

bool SdlMixerBackend::Open(const char* fallbackDriver) {
    mix_ = MixerLibrary::Get();
    if (!mix_) return false;  // said why
    if (!TryOpen(*mix_)) {
        // Copied now, as the second attempt may overwrite SDL's error text.
        const std::string deviceError = SDL_GetError();
        // Overrides SDL_AUDIODRIVER too, which may name the driver that just failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallbackDriver, SDL_HINT_OVERRIDE);
        const bool opened = TryOpen(*mix_);
        const std::string fallbackError = opened ? "" : SDL_GetError();
        // The next mixer opened in this process tries the configured driver again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            log::Error(
                "no sound device could be opened ({}), nor the silent {} driver ({}); sounds are timed "
                "but not heard",
                deviceError, fallbackDriver, fallbackError);
            return false;
        }
        log::Warn("no sound device could be opened ({}); using the silent {} audio driver", deviceError,
                  fallbackDriver);
    }
    // The Vorbis decoder is set up here, on the main thread, not by the first preload.
    mix_->Init(MIX_INIT_OGG);
    // The device may differ from what was asked for; Load and PeakOf rely on the format read back
    // here.
    mix_->QueryFormat(&frequency_, &format_, &channels_);
    bytesPerSample_ = int(SDL_AUDIO_BITSIZE(format_)) / 8;
    owner_.assign(size_t(mix_->AllocateChannels(kInitialChannels)), 0);
    return true;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    mix_->CloseAudio();
    mix_->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlMixerBackend::driver() const {
    if (!open_) return "";
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

std::shared_ptr<ClipData> SdlMixerBackend::Load(const std::string& file, double& length, std::string& error) {
    if (!open_) {
        error = "no audio output";
        return nullptr;
    }
    // One decode at a time: a preload on a worker thread and a load on the main thread do not
    // share the decoders' state.
    std::lock_guard<std::mutex> lock(loading_);
    Mix_Chunk* chunk = mix_->LoadWAV(file.c_str());
    if (!chunk) {
        error = SDL_GetError();
        return nullptr;
    }
    auto data = std::make_shared<MixChunkData>();
    data->mix = mix_;
    data->chunk = chunk;
    const double bytesPerSecond = double(frequency_) * channels_ * bytesPerSample_;
    // At 44100 Hz, 2 channels and 2 bytes a sample, 176400 bytes make a second, so a chunk of
    // 88200 lasts 0.5.
    length = bytesPerSecond > 0 ? double(chunk->alen) / bytesPerSecond : 0.0;
    return data;
}

float SdlMixerBackend::PeakOf(const AudioClip& clip) const {
    const auto* data = dynamic_cast<const MixChunkData*>(clip.data.get());
    if (!data || !data->chunk) return 0.0f;
    // A decoded chunk holds the device's format.
    const Uint8* bytes = data->chunk->abuf;
    float peak = 0.0f;
    // 16-bit samples are divided by 32768, so 16384 gives 0.5 and -32768 gives 1; a format other
    // than these two gives 0.
    if (format_ == AUDIO_S16SYS) {
        for (Uint32 i = 0; i + 1 < data->chunk->alen; i += 2) {
            int16_t v;
            std::memcpy(&v, bytes + i, 2);
            peak = std::max(peak, std::abs(float(v)) / 32768.0f);
        }
    } else if (format_ == AUDIO_F32SYS) {
        for (Uint32 i = 0; i + 3 < data->chunk->alen; i += 4) {
            float v;
            std::memcpy(&v, bytes + i, 4);
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    // 0 marks a channel without a voice in owner_, so searching for it would return a channel the
    // caller does not hold.
    if (voice == 0) return -1;
    const auto it = std::find(owner_.begin(), owner_.end(), voice);
    return it == owner_.end() ? -1 : int(it - owner_.begin());
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop, double) {
    auto* data = dynamic_cast<MixChunkData*>(clip.data.get());
    if (!open_ || !data) return 0;
    int ch = mix_->PlayChannel(-1, data->chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: double them; one-shots may pile up in bursts.
        owner_.resize(size_t(mix_->AllocateChannels(int(owner_.size()) * 2)), 0);
        ch = mix_->PlayChannel(-1, data->chunk, loop ? -1 : 0);
        if (ch < 0) return 0;
    }
    // Set after the start, as the channel is not known before; 0.5 becomes 64 of 128.
    mix_->Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // SetPaused reached only the channels in use at that time, so a new one is paused by itself.
    if (paused_) mix_->Pause(ch);
    const VoiceId id = next_++;
    // Overwrites the id of a voice that ended on this channel, so a late Stop or SetVolume for the
    // old id finds no channel and leaves the new sound alone.
    owner_[size_t(ch)] = id;
    return id;
}

void SdlMixerBackend::Stop(VoiceId voice, double) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    mix_->HaltChannel(ch);
    owner_[size_t(ch)] = 0;
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume, double) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) mix_->Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::IsPlaying(VoiceId voice, double) {
    const int ch = ChannelOf(voice);
    // An ended voice stays in owner_ until its channel is reused, so the mixer is asked too.
    return ch >= 0 && mix_->Playing(ch) != 0;
}

void SdlMixerBackend::SetPaused(bool paused, double) {
    paused_ = paused;
    if (!open_) return;
    if (paused)
        mix_->Pause(-1);
    else
        mix_->Resume(-1);
}

}  // namespace engine::audio
