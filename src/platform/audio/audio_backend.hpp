#pragma once
// Where sound goes: the SDL2_mixer device, or a recording for tests. Each world's Audio has its
// own backend; the sound device under the SDL2_mixer one is the process's, so only one world at
// a time should play through it. Main thread only, but for Load, which a preload runs on a worker
// thread while the main thread plays.
//
// Times passed in are the world's unscaled seconds, so a recording says when things played.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace engine::audio {

// Decoded sound data, owned by the backend that made it.
struct ClipData {
    virtual ~ClipData() = default;
};

struct AudioClip {
    std::string name;
    std::string file;
    double length = 0.0;             // seconds
    std::shared_ptr<ClipData> data;  // null: silence (the file was missing or unreadable)
};

using VoiceId = uint64_t;  // 0: no voice

class SdlMixerBackend;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* name() const = 0;
    // Decodes a WAV or OGG file; null with a reason when it cannot. Safe on a worker thread
    // while the main thread plays and loads.
    virtual std::shared_ptr<ClipData> Load(const std::string& file, double& length, std::string& error) = 0;
    // Starts a voice; 0 when nothing can play. Volume is 0..1.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, double now) = 0;
    virtual void Stop(VoiceId voice, double now) = 0;
    virtual void SetVolume(VoiceId voice, float volume, double now) = 0;
    virtual bool IsPlaying(VoiceId voice, double now) = 0;
    // Pauses or resumes every voice; voices started while paused wait for the resume.
    virtual void SetPaused(bool paused, double now) = 0;
};

// The sound of one world (EngineServices::audio()): the backend in use, the clip cache and the
// global pause.
class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The backend in use; the SDL2_mixer one is opened on first use unless another was set
    // (see UseDevice).
    IAudioBackend& Backend();
    // Replaces the backend (tests install a recording one); forgets every loaded clip.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // Plays through the mixer when it opened, else through a recording backend.
    void UseDevice(std::unique_ptr<SdlMixerBackend> mixer);

    // The clip "Name" from <content>/Sounds/Name.wav (or .ogg). A missing or unreadable file
    // gives one developer error line and a silent clip.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& contentDir, const std::string& name);
    // Starts decoding the clip on a worker thread, so that the LoadClip which needs it (for a
    // long piece of music, a fraction of a second later) does not hold up a frame; that
    // LoadClip waits for the decode if it is not done, so what plays when stays the same.
    // Does nothing for a clip loaded or on its way.
    void PreloadClip(const std::string& contentDir, const std::string& name);
    // Lets go of a loaded clip (a long piece of music no longer playing): its data goes once
    // no source holds it, and a later LoadClip reads the file again.
    void ForgetClip(const std::string& contentDir, const std::string& name);
    // Moves on whenever a loaded clip is let go (ForgetClip, a new backend): while it stays, a
    // clip kept from an earlier LoadClip is the one LoadClip would give again.
    uint64_t clipsForgotten() const { return clipsForgotten_; }

    void SetPaused(bool paused, double now);
    bool paused() const { return paused_; }

private:
    // What a worker thread decoded; the main thread turns it into a clip (and its error line).
    struct Decoded {
        std::shared_ptr<ClipData> data;
        double length = 0.0;
        std::string error;
    };
    // Waits for every preload: the backend they decode with must outlive them.
    void JoinDecoding();

    // Clips go before the backend that holds their data.
    std::unique_ptr<IAudioBackend> backend_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;  // by file (or name when missing)
    bool paused_ = false;
    uint64_t clipsForgotten_ = 0;
    std::map<std::string, std::future<Decoded>> decoding_;  // preloads, by the same key
};

}  // namespace engine::audio
