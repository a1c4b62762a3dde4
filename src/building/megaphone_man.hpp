#pragma once
// The megaphone man wanders among the crew and, every `interval` seconds of game time while he is
// out, gives the working builders near him a local speed boost (at most five, the nearest rule of
// the worker manager's LocalBoostArea). Range and duration follow the megaphone upgrade level u:
// range = 0.5 u + 3, duration = 0.2 u + 1 seconds.
//
// His wandering: pick a random worker, walk to that worker's position plus a random offset in
// the horizontal plane, rest, again. Main thread only.

#include <cstdint>
#include <string>

#include "building/supporter.hpp"
#include "game/range.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::Systems {

class MegaphoneMan : public Supporter {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Distance from the chosen worker.
    ::Range offset{1.5f, 3.0f};
    // Pause between walks, in seconds.
    ::Range restTime{1.0f, 2.5f};
    // Seconds between buffs.
    float interval = 4.0f;
    // The looks, all optional: an animator whose "walk" is on while he walks, the clip player
    // and clip of a buff (the megaphone raised, the drone's dip), and a particle burst with it.
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::anim::ClipPlayer> buffClips;
    std::string buffClip = "Shout";
    engine::Ref<engine::ParticleSystem> buffEffect;
    int32_t buffBurst = 12;

    // ---- run-time ----------------------------------------------------------------------------
    // Game time of the last buff; the first comes once game time passes interval - 10.
    double lastBuff = -10.0;
    engine::SequenceHandle moveSequence;
    bool boarding = false;

    // ---- derived -----------------------------------------------------------------------------
    float range() const { return RangeAt(UpgradeLevel(SupporterKind::MegaphoneMan)); }
    float duration() const { return DurationAt(UpgradeLevel(SupporterKind::MegaphoneMan)); }
    static float RangeAt(int32_t level) { return static_cast<float>(level) * 0.5f + 3.0f; }
    static float DurationAt(int32_t level) { return static_cast<float>(level) * 0.2f + 1.0f; }
    bool CanBoard() const override { return !Boarded() && !boarding; }

    // ---- operations --------------------------------------------------------------------------
    virtual void Buff();
    void BoardTrain() override;
    void UnBoardTrain() override;
    void BoardImmediate() override;

protected:
    void Awake() override;
    void Update() override;
    // The buff's clip and burst.
    void ShowBuff();
    void SetWalk(bool walking);

private:
    engine::Sequence Wander();
    engine::Sequence WalkTo(glm::vec3 dest);
    engine::Sequence Boarding();
    bool walking_ = false;
    std::string walkParameter_ = "walk";
};

}  // namespace Tollerby::Systems
