#include "platform/audio/silent_backend.hpp"

#include <algorithm>

#include "platform/audio/clip_length.hpp"

namespace engine::audio {

namespace {
struct SilentClip : ClipData {};
}  // namespace

std::shared_ptr<ClipData> SilentAudioBackend::Load(const std::string& file, double& length,
                                                   std::string& error) {
    if (!ReadClipLength(file, length, error)) return nullptr;
    return std::make_shared<SilentClip>();
}

bool SilentAudioBackend::Sounding(const Voice& v, double now) const {
    const double until = paused_ ? pauseStart_ : now;
    return v.loop || until - v.start - v.pausedTotal < v.length;
}

void SilentAudioBackend::Sweep(double now) {
    std::erase_if(voices_, [&](const Voice& v) { return !Sounding(v, now); });
    // Sweeping again only once as many voices again have started keeps Play's cost flat.
    sweepAt_ = std::max<size_t>(64, voices_.size() * 2);
}

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float, bool loop, double now) {
    if (!clip.data) return 0;
    if (voices_.size() >= sweepAt_) Sweep(now);
    const VoiceId id = next_++;
    // Started while paused: its clock starts at the resume.
    voices_.push_back({id, clip.length, now, paused_ ? pauseStart_ - now : 0.0, loop});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice, double) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

// The voices stay in the order they started, so in the order of their ids: a burst of coins asks
// after each of its dozens of sounds on every new one, in that order. So the search goes on from
// the voice found last when the one asked for is not older, a few steps, before it halves.
const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) {
    auto at = voices_.begin();
    if (cursor_ < voices_.size() && voices_[cursor_].id <= id) {
        at += static_cast<std::ptrdiff_t>(cursor_);
        for (int step = 0; step < 8 && at != voices_.end() && at->id < id; ++step) ++at;
    }
    if (at != voices_.end() && at->id < id)
        at = std::lower_bound(at, voices_.end(), id, [](const Voice& v, VoiceId i) { return v.id < i; });
    cursor_ = static_cast<size_t>(at - voices_.begin());
    return at != voices_.end() && at->id == id ? &*at : nullptr;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice, double now) {
    const Voice* v = Find(voice);
    return v && Sounding(*v, now);
}

void SilentAudioBackend::SetPaused(bool paused, double now) {
    if (paused == paused_) return;
    if (paused)
        pauseStart_ = now;
    else
        for (Voice& v : voices_) v.pausedTotal += now - pauseStart_;
    paused_ = paused;
}

}  // namespace engine::audio
