/*
 * Logs playback and works out from times and lengths alone which voices would still sound. Play
 * adds a voice and an event; Stop, SetVolume and SetPaused log only real changes. No clock runs
 * here: the caller passes now, which must come from the same clock on each call.
 */
#include "platform/audio/recording_backend.hpp"

#include "platform/audio/clip_length.hpp"

namespace engine::audio {

namespace {
struct RecordedClip : ClipData {};
}  // namespace

std::shared_ptr<ClipData> RecordingAudioBackend::Load(const std::string& file, double& length,
                                                      std::string& error) {
    if (!ReadClipLength(file, length, error)) return nullptr;
    return std::make_shared<RecordedClip>();
}

// A pause freezes the clock at pauseStart_. Paused at 10 and started at 12, a voice gets
// pausedTotal -2, so elapsed is 10 - 12 + 2 = 0; a resume at 15 adds 5, and 15 - 12 - 3 is 0
// again.
double RecordingAudioBackend::Elapsed(const Voice& v, double now) const {
    const double until = paused_ ? pauseStart_ : now;
    return until - v.start - v.pausedTotal;
}

// The pointer goes into voices_, so a later Play may invalidate it.
RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop, double now) {
    if (!clip.data) return 0;
    const VoiceId id = next_++;
    Voice v{id, clip.name, clip.length, now, 0.0, volume, loop};
    // Started while paused: its clock starts at the resume.
    if (paused_) v.pausedTotal = pauseStart_ - now;
    voices_.push_back(v);
    events_.push_back({Event::Kind::Play, now, clip.name, volume, loop, id});
    return id;
}

void RecordingAudioBackend::Stop(VoiceId voice, double now) {
    Voice* v = Find(voice);
    if (!v || v->stopped) return;
    // Asked before stopped is set, which would make the answer false; a voice that had already run
    // out logs no Stop.
    const bool wasPlaying = IsPlaying(voice, now);
    v->stopped = true;
    if (wasPlaying) events_.push_back({Event::Kind::Stop, now, v->clip, v->volume, v->loop, voice});
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume, double now) {
    Voice* v = Find(voice);
    if (!v || v->volume == volume) return;
    v->volume = volume;
    events_.push_back({Event::Kind::Volume, now, v->clip, volume, v->loop, voice});
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice, double now) {
    const Voice* v = Find(voice);
    // A clip of length 0 is over at once unless looped, as 0 < 0 is false.
    return v && !v->stopped && (v->loop || Elapsed(*v, now) < v->length);
}

void RecordingAudioBackend::SetPaused(bool paused, double now) {
    // A repeated pause would move pauseStart_, and a repeated resume would add the same pause
    // twice.
    if (paused == paused_) return;
    if (paused) {
        pauseStart_ = now;
    } else {
        for (Voice& v : voices_) v.pausedTotal += now - pauseStart_;
    }
    paused_ = paused;
    events_.push_back({paused ? Event::Kind::Pause : Event::Kind::Resume, now, {}, 0.0f, false, 0});
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::plays() const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == Event::Kind::Play) out.push_back(e);
    return out;
}

int RecordingAudioBackend::PlayingCount(double now) {
    int n = 0;
    for (const Voice& v : voices_)
        if (IsPlaying(v.id, now)) ++n;
    return n;
}

float RecordingAudioBackend::VolumeOf(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return v.volume;
    return 0.0f;
}

}  // namespace engine::audio
