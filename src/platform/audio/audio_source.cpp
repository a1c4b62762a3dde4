/*
 * Plays a clip and overlapping one-shots for one component by holding backend voice ids. Play and
 * PlayOneShot get a clip, start a voice at the effective volume and keep its id, in main_ or in
 * shots_. Later volume changes reach running voices through ApplyVolumes, called by the setters
 * and by Update. Backend calls take their time from Now, so starts and ends are measured on one
 * unscaled clock.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"

namespace engine::audio {

double AudioSource::Now() const {
    return world().time().unscaledTime;
}

std::shared_ptr<const AudioClip> AudioSource::LoadClip(World& world, const std::string& name) {
    return world.services().audio().LoadClip(world.resources().contentDir(), name);
}

std::shared_ptr<const AudioClip> AudioSource::currentClip() {
    if (clip.empty()) return nullptr;
    // A changed name loads anew, and while loaded_ is null the same name is tried again on the
    // next call.
    if (!loaded_ || loadedName_ != clip) {
        loadedName_ = clip;
        loaded_ = LoadClip(world(), clip);
    }
    return loaded_;
}

void AudioSource::Play() {
    IAudioBackend& b = world().services().audio().Backend();
    // The old voice ends before the clip is looked up, so an empty or missing clip still stops the
    // source's own sound; one-shots play on.
    if (main_) b.Stop(main_, Now());
    main_ = 0;
    const auto c = currentClip();
    if (!c || !c->data) return;
    main_ = b.Play(*c, Effective(1.0f), loop, Now());
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    PlayOneShot(LoadClip(world(), clipName), volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c || !c->data) return;
    IAudioBackend& b = world().services().audio().Backend();
    const double now = Now();
    // Forget finished one-shots so the list stays short under bursts.
    std::erase_if(shots_, [&](const Shot& s) { return !b.IsPlaying(s.voice, now); });
    // Voice 0 means nothing started, so it is not kept.
    if (const VoiceId v = b.Play(*c, Effective(volumeScale), false, now))
        shots_.push_back({v, volumeScale, c});
}

void AudioSource::Stop() {
    IAudioBackend& b = world().services().audio().Backend();
    if (main_) b.Stop(main_, Now());
    for (const Shot& s : shots_) b.Stop(s.voice, Now());
    main_ = 0;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    // main_ keeps its id after the clip runs out, so the backend must be asked as well.
    return main_ && world().services().audio().Backend().IsPlaying(main_, Now());
}

bool AudioSource::isPlayingAnything() const {
    if (isPlaying()) return true;
    for (const Shot& s : shots_)
        if (world().services().audio().Backend().IsPlaying(s.voice, Now())) return true;
    return false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    ApplyVolumes();
}
void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyVolumes();
}

void AudioSource::ApplyVolumes() {
    if (appliedVolume_ == volume && appliedMute_ == mute) return;
    appliedVolume_ = volume;
    appliedMute_ = mute;
    IAudioBackend& b = world().services().audio().Backend();
    // With volume 0.5 and a one-shot scale of 0.4, the clip gets 0.5 and the one-shot 0.2; muted,
    // both get 0.
    if (main_) b.SetVolume(main_, Effective(1.0f), Now());
    for (const Shot& s : shots_) b.SetVolume(s.voice, Effective(s.scale), Now());
}

void AudioSource::OnEnable() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Fields may be written directly (an authored fade, a mute setting): follow them every frame.
void AudioSource::Update() {
    ApplyVolumes();
}

}  // namespace engine::audio
