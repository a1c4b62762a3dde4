/*
 * Two sequences move the supporter, and each entry point stops whatever runs before it takes over:
 * UnBoardTrain starts the endless wander, BoardTrain the walk home. Buffs run beside them on a
 * timer in Update.
 */
#include "building/megaphone_man.hpp"

#include <glm/vec2.hpp>

#include "audio/audio_clip_library.hpp"
#include "building/worker.hpp"
#include "building/worker_manager.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

void MegaphoneMan::Awake() {
    // Megaphone men and drones show no bar: their progress stays full.
    progress = 1.0f;
}

void MegaphoneMan::Update() {
    const double now = world().time().time;
    // The next wait counts from the frame that buffed, so a long frame delays later buffs instead
    // of causing several at once.
    if (now > lastBuff + static_cast<double>(interval)) {
        Buff();
        lastBuff = now;
    }
}

void MegaphoneMan::SetWalk(bool walking) {
    if (walking == walking_) return;
    walking_ = walking;
    if (engine::anim::Animator* a = anim.get()) a->SetBool(walkParameter_, walking);
}

void MegaphoneMan::ShowBuff() {
    if (engine::anim::ClipPlayer* clips = buffClips.get()) clips->Play(buffClip);
    if (engine::ParticleSystem* effect = buffEffect.get()) effect->Emit(buffBurst);
}

engine::Sequence MegaphoneMan::WalkTo(glm::vec3 dest) {
    SetWalk(true);
    co_await MoveTo(dest);
    SetWalk(false);
}

void MegaphoneMan::Buff() {
    ShowBuff();
    if (WorkerManager* m = manager.get()) m->LocalBoostArea(transform().position(), range(), duration());
    if (Common::AudioClipLibrary* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::Support_magaphone, true);
}

void MegaphoneMan::UnBoardTrain() {
    Show();
    StopAllSequences();
    // The stopped sequence may have been cut off in mid-walk, before its own SetWalk(false).
    SetWalk(false);
    moveSequence = StartSequence(Wander());
}

engine::Sequence MegaphoneMan::Wander() {
    for (;;) {
        WorkerManager* m = manager.get();
        Worker* worker = m ? m->GetRandomWorker() : nullptr;
        if (worker) {
            const glm::vec2 direction = world().random().OnUnitCircle();
            const float distance = offset.Choose(world().random());
            glm::vec3 dest = worker->transform().position();
            // The circle's y goes to world z, so the height stays the worker's. Direction (0.6,
            // 0.8) at distance 2 adds 1.2 to x and 1.6 to z.
            dest.x += direction.x * distance;
            dest.z += direction.y * distance;
            co_await WalkTo(dest);
        }
        // Also reached when there is no worker to visit, so the endless loop still yields between
        // tries.
        co_await engine::WaitSeconds{restTime.Choose(world().random())};
    }
}

void MegaphoneMan::BoardTrain() {
    StopAllSequences();
    // Makes CanBoard() refuse a second boarding from this call on.
    boarding = true;
    moveSequence = StartSequence(Boarding());
}

engine::Sequence MegaphoneMan::Boarding() {
    boarding = true;
    SetWalk(true);
    co_await MoveTo(WaypointFrom(transform().position()));
    co_await MoveTo(HomePosition());
    SetWalk(false);
    boarding = false;
    Hide();
}

void MegaphoneMan::BoardImmediate() {
    StopAllSequences();
    SetWalk(false);
    boarding = false;
    Hide();
}

}  // namespace Tollerby::Systems
