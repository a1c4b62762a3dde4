#pragma once
// An audio source: plays its clip (looped or once) and any number of overlapping one-shots.
// Volume and mute apply at once to everything it plays; a muted source keeps playing silently.
// Stop ends its clip and its one-shots. Disabling the source stops it. Clips are named as in
// content/Sounds/ ("14 UI_Button" is Sounds/14 UI_Button.wav).

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/component.hpp"

namespace engine::audio {

class AudioSource : public Component {
public:
    std::string clip;  // authored clip name
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1.0f);
    // The source's own clip is playing (one-shots not counted).
    bool isPlaying() const;
    // Its clip or one of its one-shots is playing.
    bool isPlayingAnything() const;
    void SetVolume(float v);
    void SetMute(bool m);
    // The loaded clip of `clip` (silent when missing).
    std::shared_ptr<const AudioClip> currentClip();
    static std::shared_ptr<const AudioClip> LoadClip(World& world, const std::string& name);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double Now() const;
    float Effective(float scale) const { return mute ? 0.0f : volume * scale; }
    void ApplyVolumes();

    struct Shot {
        VoiceId voice;
        float scale;
        // Keeps the sound data alive while the voice may still be reading it, even if the
        // clip cache lets go of it meanwhile.
        std::shared_ptr<const AudioClip> clip;
    };
    VoiceId main_ = 0;
    std::vector<Shot> shots_;
    float appliedVolume_ = -1.0f;
    bool appliedMute_ = false;
    std::string loadedName_;
    std::shared_ptr<const AudioClip> loaded_;
};

}  // namespace engine::audio
