#pragma once
// A backend that plays nothing and remembers everything: which clip played, when, at what
// volume, looped or not, and when voices stopped, changed volume or were paused. A voice ends
// after its clip's length of unpaused time (never, when looped). Reads WAV and Ogg Vorbis files
// for their length (without decoding them); other formats load with length 0.

#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace engine::audio {

class RecordingAudioBackend : public IAudioBackend {
public:
    struct Event {
        enum class Kind { Play, Stop, Volume, Pause, Resume } kind;
        double time = 0.0;
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        VoiceId voice = 0;
    };

    const char* name() const override { return "recording"; }
    std::shared_ptr<ClipData> Load(const std::string& file, double& length, std::string& error) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, double now) override;
    void Stop(VoiceId voice, double now) override;
    void SetVolume(VoiceId voice, float volume, double now) override;
    bool IsPlaying(VoiceId voice, double now) override;
    void SetPaused(bool paused, double now) override;

    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> plays() const;
    // Voices sounding at `now` (started, not stopped, not ended; paused ones count).
    int PlayingCount(double now);
    float VolumeOf(VoiceId voice) const;
    bool paused() const { return paused_; }
    void Clear() { events_.clear(); }

private:
    struct Voice {
        VoiceId id;
        std::string clip;
        double length, start, pausedTotal = 0.0;
        float volume;
        bool loop, stopped = false;
    };
    double Elapsed(const Voice& v, double now) const;
    Voice* Find(VoiceId id);

    std::vector<Event> events_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    bool paused_ = false;
    double pauseStart_ = 0.0;
};

}  // namespace engine::audio
