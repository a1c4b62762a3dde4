/*
 * Finds, decodes and caches sound clips and picks the backend that plays them. A clip's key is its
 * path without the extension; it links `decoding_`, where PreloadClip leaves a job, to `clips_`,
 * where LoadClip puts the result. Jobs hold a bare pointer to the backend, so they are waited for
 * before it is replaced or destroyed.
 */
#include <filesystem>
#include <future>
#include <map>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {

Audio::Audio() = default;
// Every preload finishes before the backend it decodes with goes.
Audio::~Audio() {
    JoinDecoding();
}

void Audio::JoinDecoding() {
    for (auto& [key, job] : decoding_) job.wait();
    decoding_.clear();
}

namespace {
std::string KeyOf(const std::string& contentDir, const std::string& name) {
    return contentDir + "/Sounds/" + name;
}

// The file of a clip: <key>.wav or <key>.ogg; empty when neither exists.
std::string FileOf(const std::string& key) {
    // When both files exist, the .wav is used.
    for (const char* ext : {".wav", ".ogg"})
        if (std::filesystem::exists(key + ext)) return key + ext;
    return {};
}
}  // namespace

IAudioBackend& Audio::Backend() {
    // UseDevice ends in SetBackend, which must not call Backend() itself or this would recurse.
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
    // Jobs still decode with the old backend and cached clips hold data it made, so both are
    // dropped before it is replaced.
    JoinDecoding();
    clips_.clear();
    ++clipsForgotten_;
    backend_ = std::move(backend);
    // The new backend has not been told of a pause. Were the flag left true, the next
    // SetPaused(true) would return early and never reach it.
    paused_ = false;
}

std::shared_ptr<const AudioClip> Audio::LoadClip(const std::string& contentDir, const std::string& name) {
    const std::string key = KeyOf(contentDir, name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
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
            if (auto job = decoding_.find(key); job != decoding_.end()) {
                // get() waits for a job still running, and a future gives its result only once,
                // hence the erase.
                decoded = job->second.get();
                decoding_.erase(job);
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
    // Silent clips are cached too, so a missing sound is reported once and not at each load, until
    // the clip is forgotten or the backend replaced.
    clips_[key] = clip;
    return clip;
}

void Audio::PreloadClip(const std::string& contentDir, const std::string& name) {
    const std::string key = KeyOf(contentDir, name);
    if (clips_.count(key) || decoding_.count(key) || !Resources::IsSafePath(name)) return;
    std::string file = FileOf(key);
    if (file.empty()) return;  // LoadClip names what is missing
    // Fetched on the calling thread because Backend() may create the backend; the worker only
    // calls Load.
    IAudioBackend* backend = &Backend();
    decoding_[key] = std::async(std::launch::async, [backend, file] {
        Decoded d;
        d.data = backend->Load(file, d.length, d.error);
        return d;
    });
}

void Audio::ForgetClip(const std::string& contentDir, const std::string& name) {
    // A preload under way stays in `decoding_` for the next LoadClip to take. The counter moves
    // even when no such clip was cached.
    clips_.erase(KeyOf(contentDir, name));
    ++clipsForgotten_;
}

void Audio::SetPaused(bool paused, double now) {
    if (paused_ == paused) return;
    paused_ = paused;
    Backend().SetPaused(paused, now);
}

}  // namespace engine::audio
