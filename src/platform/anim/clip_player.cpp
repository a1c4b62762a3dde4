/*
 * Plays animation clips on a scene object by writing evaluated track values into bound properties.
 * states_ holds one entry per clip name, and the authored clips are loaded once, by Awake or by an
 * earlier lookup through GetState. Play starts one clip and stops the others; Update advances its
 * time, maps it through the wrap mode and applies the pose, then takes the next clip from the
 * queue once nothing plays. playingCount_ mirrors the playing_ flags, so those must change only
 * through SetPlaying.
 */
#include "platform/anim/clip_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine::anim {

void ClipPlayer::Awake() {
    LoadAuthored();
}

void ClipPlayer::LoadAuthored() {
    if (loaded_) return;
    loaded_ = true;
    for (const std::string& path : clips) AddClip(path);
}

void ClipPlayer::Start() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

bool ClipPlayer::AddClip(const std::string& resourcePath) {
    auto clip = AnimationClip::Load(world().resources(), resourcePath);
    if (!clip) return false;
    AddClip(std::move(clip));
    return true;
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (ClipState& s : states_)
        if (s.name == clip->name) {
            s.clip = std::move(clip);
            // The bindings match the old clip's tracks by index, so they must be rebuilt; time,
            // speed and the playing flag carry over.
            s.bound = false;
            return;
        }
    ClipState s;
    s.name = clip->name;
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
}

ClipPlayer::ClipState* ClipPlayer::GetState(const std::string& name) {
    LoadAuthored();
    for (ClipState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool ClipPlayer::HasClip(const std::string& name) const {
    // The cast is needed because a lookup may first load the authored clips, which lets callers
    // ask before Awake.
    return const_cast<ClipPlayer*>(this)->GetState(name) != nullptr;
}

bool ClipPlayer::Missing(const std::string& name) const {
    if (reportedMissing_.insert(name).second)
        log::Error("clip player '{}' has no clip named '{}'", sceneObject().path(), name);
    return false;
}

std::vector<std::string> ClipPlayer::clipNames() const {
    std::vector<std::string> out;
    for (const ClipState& s : states_) out.push_back(s.name);
    return out;
}

void ClipPlayer::Bind(ClipState& s) {
    if (s.bound) return;
    s.bound = true;
    // One entry per track, at the same index. A track that fails below keeps an empty binding,
    // which Apply skips; since bound is already set, it is reported once and not retried until the
    // clip is replaced.
    s.bindings.assign(s.clip->tracks.size(), {});
    for (size_t i = 0; i < s.clip->tracks.size(); ++i) {
        const Track& t = s.clip->tracks[i];
        SceneObject* target = sceneObject().Find(t.path);
        std::string err;
        if (!target) {
            log::Error("clip '{}' on '{}': no object '{}'; the track is skipped", s.name,
                       sceneObject().path(), t.path);
            continue;
        }
        PropertyBinding b;
        if (!BindProperty(*target, t.property, b, err)) {
            log::Error("clip '{}' on '{}': {}; the track is skipped", s.name, sceneObject().path(), err);
            continue;
        }
        // With unequal counts the binding would read numbers its track never wrote, or miss some
        // that it did.
        if (b.components() != t.components) {
            log::Error("clip '{}' on '{}': '{}' takes {} numbers, its keys hold {}; the track is skipped",
                       s.name, sceneObject().path(), t.property, b.components(), t.components);
            continue;
        }
        s.bindings[i] = std::move(b);
    }
}

void ClipPlayer::Apply(ClipState& s, float time) {
    Bind(s);
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < s.clip->tracks.size(); ++i) {
        if (!s.bindings[i].bound()) continue;
        s.clip->tracks[i].Evaluate(time, v);
        s.bindings[i].Apply(v);
    }
}

void ClipPlayer::SetPlaying(ClipState& s, bool playing) {
    // Returning when nothing changes keeps the count right if a clip is started or stopped twice.
    if (s.playing_ == playing) return;
    s.playing_ = playing;
    if (playing)
        ++playingCount_;
    else
        --playingCount_;
}

bool ClipPlayer::Play(const std::string& name) {
    ClipState* s = GetState(name);
    if (!s) return Missing(name);
    queue_.clear();
    // The other clips go back to 0 while the chosen one keeps its time, so playing a running clip
    // again does not rewind it.
    for (ClipState& o : states_)
        if (&o != s && o.playing_) {
            SetPlaying(o, false);
            o.time = 0.0f;
        }
    // Backward play from 0 would end at once, so it starts at the end: speed -1 on a clip of
    // length 2 begins at time 2.
    if (!s->playing_ && s->speed < 0.0f && s->time <= 0.0f) s->time = s->length();
    SetPlaying(*s, true);
    Apply(*s, s->time);
    return true;
}

bool ClipPlayer::PlayQueued(const std::string& name) {
    if (!GetState(name)) return Missing(name);
    if (!IsPlaying()) return Play(name);
    // Behind a looping clip this name waits until that clip is stopped by name; Stop without a
    // name empties the queue as well.
    queue_.push_back(name);
    return true;
}

void ClipPlayer::Stop() {
    queue_.clear();
    for (ClipState& s : states_) {
        SetPlaying(s, false);
        s.time = 0.0f;
    }
}

void ClipPlayer::Stop(const std::string& name) {
    if (ClipState* s = GetState(name)) {
        SetPlaying(*s, false);
        s->time = 0.0f;
    }
}

bool ClipPlayer::Sample(const std::string& name, float time) {
    ClipState* s = GetState(name);
    if (!s) return Missing(name);
    // Only the pose changes, not the clip's time or playing flag, so a playing clip that drives
    // the same properties overwrites it in the next Update.
    Apply(*s, std::clamp(time, 0.0f, s->length()));
    return true;
}

bool ClipPlayer::IsPlaying() const {
    return playingCount_ > 0;
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
    for (const ClipState& s : states_)
        if (s.name == name) return s.playing_;
    return false;
}

void ClipPlayer::SetSpeed(const std::string& name, float speed) {
    if (ClipState* s = GetState(name)) s->speed = speed;
}

void ClipPlayer::SetTime(const std::string& name, float time) {
    if (ClipState* s = GetState(name)) s->time = time;
}

void ClipPlayer::Update() {
    if (playingCount_ == 0 && queue_.empty()) return;
    const float dt = useUnscaledTime ? world().time().unscaledDeltaTime : world().time().deltaTime;
    for (ClipState& s : states_) {
        if (!s.playing_) continue;
        const float len = s.length();
        s.time += dt * s.speed;
        float at = s.time;
        switch (s.clip->wrap) {
            case WrapMode::Once: {
                // Forward play ends at the end, backward play at 0; either way that pose stays.
                const bool endForward = s.speed > 0.0f && s.time >= len;
                const bool endBackward = s.speed < 0.0f && s.time <= 0.0f;
                if (endForward || endBackward) {
                    // The last pose is applied from at, while the stored time returns to 0 so that
                    // the next Play starts afresh.
                    at = endForward ? len : 0.0f;
                    SetPlaying(s, false);
                    s.time = 0.0f;
                }
                break;
            }
            case WrapMode::ClampForever:
                // The end pose is held but the clip still counts as playing, so queued clips wait
                // until it is stopped.
                at = std::clamp(s.time, 0.0f, len);
                break;
            case WrapMode::Loop:
                // Only the pose time wraps, while s.time runs on. With len 1, a time of 2.5 gives
                // 0.5 and, in backward play, -0.25 gives 0.75.
                at = len > 0.0f ? s.time - std::floor(s.time / len) * len : 0.0f;
                break;
            case WrapMode::PingPong: {
                if (len <= 0.0f) {
                    at = 0.0f;
                    break;
                }
                // A cycle covers the way there and back: with len 1, a time of 1.3 lies 0.3 into
                // the way back and gives the pose at 0.7.
                const float cycle = s.time - std::floor(s.time / (2.0f * len)) * 2.0f * len;
                at = cycle <= len ? cycle : 2.0f * len - cycle;
                break;
            }
        }
        Apply(s, at);
    }
    if (!queue_.empty() && !IsPlaying()) {
        const std::string next = queue_.front();
        queue_.pop_front();
        // Play clears the queue, so the remaining names are set aside and put back after it. next
        // is a copy because pop_front destroys the original string.
        std::deque<std::string> rest = std::move(queue_);
        Play(next);
        queue_ = std::move(rest);
    }
}

}  // namespace engine::anim
