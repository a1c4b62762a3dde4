#pragma once
// Sound through SDL2_mixer. When no sound device opens (a machine without sound, a server),
// it falls back to SDL's dummy driver, which accepts and times sounds without playing them;
// if even that fails it stays closed (one error line) and Audio plays through the recording
// backend instead. Either way the game runs the same.

#include <mutex>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace engine::audio {

struct MixerLibrary;

class SdlMixerBackend : public IAudioBackend {
public:
    // `fallbackDriver`: the SDL audio driver tried when the device does not open.
    explicit SdlMixerBackend(const char* fallbackDriver = "dummy");
    ~SdlMixerBackend() override;

    const char* name() const override { return "sdl-mixer"; }
    std::shared_ptr<ClipData> Load(const std::string& file, double& length, std::string& error) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, double now) override;
    void Stop(VoiceId voice, double now) override;
    void SetVolume(VoiceId voice, float volume, double now) override;
    bool IsPlaying(VoiceId voice, double now) override;
    void SetPaused(bool paused, double now) override;

    // The loudest sample of a clip this backend decoded, 0..1; 0 for any other clip.
    float PeakOf(const AudioClip& clip) const;
    bool isOpen() const { return open_; }
    // The SDL audio driver in use ("dummy" after the fallback), or "" when closed.
    const char* driver() const;

private:
    bool Open(const char* fallbackDriver);
    int ChannelOf(VoiceId voice) const;

    const MixerLibrary* mix_ = nullptr;  // opened by the first backend
    bool open_ = false;
    bool paused_ = false;
    int frequency_ = 44100, channels_ = 2, bytesPerSample_ = 2;
    uint16_t format_ = 0;
    std::mutex loading_;
    VoiceId next_ = 1;
    std::vector<VoiceId> owner_;  // which voice each mixer channel plays
};

}  // namespace engine::audio
