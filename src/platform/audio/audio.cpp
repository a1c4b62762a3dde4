#include <filesystem>
#include <future>
#include <map>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {

namespace {
// What a worker thread decoded; the main thread turns it into a clip (and its error line).
struct Decoded {
    std::shared_ptr<ClipData> data;
    double length = 0.0;
    std::string error;
};

struct AudioState {
    std::unique_ptr<IAudioBackend> backend;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;  // by file (or name when missing)
    std::map<std::string, std::future<Decoded>> decoding;           // preloads, by the same key
    bool paused = false;

    // Waits for every preload: the backend they decode with must outlive them.
    void JoinDecoding() {
        for (auto& [key, job] : decoding) job.wait();
        decoding.clear();
    }
    ~AudioState() { JoinDecoding(); }
};
AudioState& State() {
    static AudioState s;
    return s;
}

std::string KeyOf(const std::string& contentDir, const std::string& name) {
    return contentDir + "/Sounds/" + name;
}

// The file of a clip: <key>.wav or <key>.ogg; empty when neither exists.
std::string FileOf(const std::string& key) {
    for (const char* ext : {".wav", ".ogg"})
        if (std::filesystem::exists(key + ext)) return key + ext;
    return {};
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
    s.JoinDecoding();
    s.clips.clear();
    s.backend = std::move(backend);
    s.paused = false;
}

std::shared_ptr<const AudioClip> Audio::LoadClip(const std::string& contentDir, const std::string& name) {
    AudioState& s = State();
    const std::string key = KeyOf(contentDir, name);
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (!Resources::IsSafePath(name)) {
        log::Error("sound '{}': not a relative path inside the content folder; it stays silent", name);
    } else {
        clip->file = FileOf(key);
        if (clip->file.empty()) {
            log::Error("sound '{}' not found ({}.wav or .ogg); it stays silent", name, key);
        } else {
            Decoded decoded;
            if (auto job = s.decoding.find(key); job != s.decoding.end()) {
                decoded = job->second.get();
                s.decoding.erase(job);
            } else {
                decoded.data = Backend().Load(clip->file, decoded.length, decoded.error);
            }
            clip->data = std::move(decoded.data);
            clip->length = decoded.length;
            if (!clip->data)
                log::Error("sound '{}': {} cannot be read ({}); it stays silent", name, clip->file,
                           decoded.error);
        }
    }
    s.clips[key] = clip;
    return clip;
}

void Audio::PreloadClip(const std::string& contentDir, const std::string& name) {
    AudioState& s = State();
    const std::string key = KeyOf(contentDir, name);
    if (s.clips.count(key) || s.decoding.count(key) || !Resources::IsSafePath(name)) return;
    std::string file = FileOf(key);
    if (file.empty()) return;  // LoadClip names what is missing
    IAudioBackend* backend = &Backend();
    s.decoding[key] = std::async(std::launch::async, [backend, file] {
        Decoded d;
        d.data = backend->Load(file, d.length, d.error);
        return d;
    });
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
