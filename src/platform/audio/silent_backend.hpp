#pragma once
// A backend that plays nothing and keeps only the timing: a voice ends after its clip's length
// of unpaused time (never, when looped), as with sound. What the headless game plays through: a
// run many times faster than real time has nothing to hear, and the game reads the same answers
// (whether a voice still plays) from the frames' clock instead of the sound card's, so a run
// repeats exactly. It remembers only the voices still sounding, so a long run stays small.

#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace engine::audio {

class SilentAudioBackend : public IAudioBackend {
public:
    const char* name() const override { return "silent"; }
    // Reads only the length (see clip_length.hpp), and keeps no samples.
    std::shared_ptr<ClipData> Load(const std::string& file, double& length, std::string& error) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, double now) override;
    void Stop(VoiceId voice, double now) override;
    void SetVolume(VoiceId, float, double) override {}
    bool IsPlaying(VoiceId voice, double now) override;
    void SetPaused(bool paused, double now) override;

    // Voices it still keeps: those sounding, and ended ones not yet swept out.
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        double length, start, pausedTotal;
        bool loop;
    };
    bool Sounding(const Voice& v, double now) const;
    // The voice of `id`, or null when it is not kept.
    const Voice* Find(VoiceId id);
    // Forgets the voices that have ended.
    void Sweep(double now);

    std::vector<Voice> voices_;
    // Where Find last looked: a source asks after its voices oldest first, each a little after
    // the one before. Any index is safe (Find checks it), so removals need not move it.
    size_t cursor_ = 0;
    size_t sweepAt_ = 64;
    VoiceId next_ = 1;
    bool paused_ = false;
    double pauseStart_ = 0.0;
};

}  // namespace engine::audio
