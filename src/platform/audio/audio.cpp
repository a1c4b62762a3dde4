#include <filesystem>
#include <map>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {

namespace {
struct AudioState {
    std::unique_ptr<IAudioBackend> backend;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;  // by file (or name when missing)
    bool paused = false;
};
AudioState& State() {
    static AudioState s;
    return s;
}
}  // namespace

IAudioBackend& Audio::Backend() {
    AudioState& s = State();
    if (!s.backend) UseDevice(std::make_unique<SdlMixerBackend>());
    return *s.backend;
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
    AudioState& s = State();
    s.clips.clear();
    s.backend = std::move(backend);
    s.paused = false;
}

std::shared_ptr<const AudioClip> Audio::LoadClip(const std::string& contentDir, const std::string& name) {
    AudioState& s = State();
    const std::string key = contentDir + "/Sounds/" + name;
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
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
    s.clips[key] = clip;
    return clip;
}

void Audio::SetPaused(bool paused, double now) {
    AudioState& s = State();
    if (s.paused == paused) return;
    s.paused = paused;
    Backend().SetPaused(paused, now);
}

bool Audio::paused() {
    return State().paused;
}

}  // namespace engine::audio
