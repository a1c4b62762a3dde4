#pragma once
// A flying reward: it bursts out of where it was earned, is pulled across the screen to its
// target (a HUD counter) and pays its amount on arrival. The pull grows the velocity every
// frame, friction takes a share of it away, and the flight ends when the reward is within
// `threshold` of the target, after 10 seconds at most, or when the target is gone; it always
// ends by arriving. A reward removed before it arrives (a scene change) pays nothing.
//
// Positions are screen pixels: the reward is placed on its parent's rectangle through its own
// RectTransform, so the canvas layout keeps it where the flight put it.
//
// A reward given a pool goes back to it on arrival instead of being destroyed; taken again, it
// is rearmed and flies like a new one.

#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/core/object_pool.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby::Ui {

class FloatingUi : public engine::Component {
public:
    // The longest a flight lasts, in game seconds.
    static constexpr double MaxFlightSeconds = 10.0;

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> dest;
    float speed = 900.0f;     // pull towards the target
    float friction = 6.0f;    // share of the velocity lost per second
    float threshold = 24.0f;  // arrival distance, pixels
    float randomForce = 40.0f;

    // ---- run-time ----------------------------------------------------------------------------
    double start = 0.0;

    // Starts the flight; call once, after `dest` (and the amount) are set.
    void Play();
    // Puts the reward at a screen point (before Play, or to move it by hand).
    void SetScreenPosition(glm::vec2 screen);
    glm::vec2 screenPosition() const;
    bool hasArrived() const { return arrived_; }
    // Arrival releases the reward's object to `pool` instead of destroying it; null destroys it.
    void ReturnTo(engine::ObjectPool* pool) { pool_.Reset(pool); }
    // Ready for another flight after arriving, as a reward just built is: for one taken back
    // from its pool, before the taker sets its target and amount and calls Play.
    void Rearm();

protected:
    // Arrival: the reward's object goes away. Kinds add their payment.
    virtual void Reached();

private:
    engine::Sequence Flight();
    void Arrive();
    // Screen pixels per reference pixel of the canvas scaler above, per axis.
    glm::vec2 ScreenFactors() const;

    engine::SequenceHandle flight_;
    bool arrived_ = false;
    engine::Ref<engine::ObjectPool> pool_;
};

// A coin: pays money on arrival, with the coin sound.
class FloatingMoney : public FloatingUi {
public:
    int64_t amount = 0;

protected:
    void Reached() override;
};

// A crystal: pays crystals on arrival, with the crystal sound.
class FloatingGem : public FloatingUi {
public:
    int64_t amount = 0;

protected:
    void Reached() override;
};

}  // namespace Tollerby::Ui
