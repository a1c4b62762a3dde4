#include <filesystem>
#include <map>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {

Audio::Audio() = default;
Audio::~Audio() = default;

IAudioBackend& Audio::Backend() {
    if (!backend_) UseDevice(std::make_unique<SdlMixerBackend>());
    return *backend_;
}

void Audio::UseDevice(std::unique_ptr<SdlMixerBackend> mixer) {
    // A mixer that could not open has said why; the recording backend then keeps the timing
    // (a clip's length, whether it still plays) the same as with sound.
    if (mixer && mixer->isOpen())
        SetBackend(std::move(mixer));
    else
        SetBackend(std::make_unique<RecordingAudioBackend>());
}

void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    clips_.clear();
    backend_ = std::move(backend);
    paused_ = false;
}

std::shared_ptr<const AudioClip> Audio::LoadClip(const std::string& contentDir, const std::string& name) {
    const std::string key = contentDir + "/Sounds/" + name;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (!Resources::IsSafePath(name)) {
        log::Error("sound '{}': not a relative path inside the content folder; it stays silent", name);
    } else {
        for (const char* ext : {".wav", ".ogg"})
            if (std::filesystem::exists(key + ext)) {
                clip->file = key + ext;
                break;
            }
        if (clip->file.empty()) {
            log::Error("sound '{}' not found ({}.wav or .ogg); it stays silent", name, key);
        } else {
            std::string err;
            clip->data = Backend().Load(clip->file, clip->length, err);
            if (!clip->data)
                log::Error("sound '{}': {} cannot be read ({}); it stays silent", name, clip->file, err);
        }
    }
    clips_[key] = clip;
    return clip;
}

void Audio::SetPaused(bool paused, double now) {
    if (paused_ == paused) return;
    paused_ = paused;
    Backend().SetPaused(paused, now);
}

}  // namespace engine::audio
