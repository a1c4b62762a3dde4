#pragma once
// A clip player: holds named clips and plays them on its object and the object's descendants.
//
// Play(name) stops the other clips and plays that one from its current time (0 unless set;
// a clip played backward from 0 starts at its end). Time advances by game time × the clip's
// speed (unscaled time with useUnscaledTime); speed −1 plays backward. A clip that plays once
// stops at its end (or at 0 going backward) after applying that end, and its time returns to 0.
// PlayQueued starts a clip when the others have ended. Sample applies a clip at a time without
// playing it. A track naming a missing object or property is reported once and skipped.

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/property_binding.hpp"
#include "platform/core/component.hpp"

namespace engine::anim {

class ClipPlayer : public Component {
public:
    // Authored: clip resource paths ("Clips/PopupAppear"); a clip is known by its name.
    std::vector<std::string> clips;
    std::string defaultClip;  // played when the player starts, if playAutomatically
    bool playAutomatically = false;
    bool useUnscaledTime = false;

    struct ClipState {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float time = 0.0f;
        float speed = 1.0f;
        bool playing() const { return playing_; }
        float length() const { return clip ? clip->length : 0.0f; }
        float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }

    private:
        friend class ClipPlayer;
        bool playing_ = false;  // set through ClipPlayer::SetPlaying, which counts the playing
        std::vector<PropertyBinding> bindings;  // one per track; unbound when the track is skipped
        bool bound = false;
    };

    bool Play(const std::string& name);
    // Plays `name` once every clip now playing has ended (at once when none plays).
    bool PlayQueued(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    // Applies the clip at `time` (clamped to its length) now, leaving play state alone.
    bool Sample(const std::string& name, float time);

    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    bool HasClip(const std::string& name) const;
    ClipState* GetState(const std::string& name);
    void SetSpeed(const std::string& name, float speed);
    void SetTime(const std::string& name, float time);
    std::vector<std::string> clipNames() const;

    // Adds a clip at run time (the animator adds its states' clips); replaces one of the same name.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool AddClip(const std::string& resourcePath);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void LoadAuthored();
    void Bind(ClipState& s);
    void Apply(ClipState& s, float time);
    bool Missing(const std::string& name) const;
    void SetPlaying(ClipState& s, bool playing);

    std::vector<ClipState> states_;
    // How many states play: most players stand idle most frames, and their Update returns at
    // once when none plays and none is queued.
    size_t playingCount_ = 0;
    std::deque<std::string> queue_;
    bool loaded_ = false;
    mutable std::set<std::string> reportedMissing_;
};

}  // namespace engine::anim
