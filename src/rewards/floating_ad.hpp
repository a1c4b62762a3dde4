#pragma once
// An offer that drifts down the screen on its own timer: after `startInterval` seconds, and
// then every `interval` seconds, its moving child (`floats`, carrying the offer) enters at the
// top edge of this object's rectangle and sinks to the bottom edge at `speed` units per second,
// swaying sideways. It leaves when it reaches the bottom, when its offer is taken or runs out,
// and whenever the reward-offer gate has no offers. Between runs the child waits inactive above
// the rectangle.
//
// Main thread only.

#include "game/range.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine::ui {
class RectTransform;
}

namespace Tollerby::Rvs {

namespace Ui {
class ScalingRewardButton;
}

class FloatingAd : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::RectTransform> floats;
    // The offer riding on `floats`.
    engine::Ref<Ui::ScalingRewardButton> offer;
    // Units per second downwards.
    float speed = 40.0f;
    // Radians per second of the sway, and its size as a fraction of half the width.
    float cycleSpeed = 1.5f;
    float cycleSize = 0.3f;
    Range startInterval{30.0f, 60.0f};
    Range interval{60.0f, 120.0f};

    void Play();
    void Stop();
    bool IsPlaying() const { return floatSequence_.IsRunning(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence Timer();
    engine::Sequence FloatRun();
    // The rectangle's point (in its pivot space) as the child's anchored position.
    void PlaceFloats(glm::vec2 local);
    engine::ui::RectTransform* ownRect() const;

    engine::SequenceHandle timer_;
    engine::SequenceHandle floatSequence_;
};

}  // namespace Tollerby::Rvs
