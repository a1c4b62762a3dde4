/*
 * Flies a unit to a point above each block, sets the block down with no build time, and later lets
 * the unit rise and hide itself. StartBuild runs FlyAndDrop in the job slot inherited from Worker,
 * while Disappear runs Departure under a handle of its own. Both sequences write the transform, so
 * Show and StartBuild stop a departure first. Working goes up before the flight and comes down
 * once the block is dealt with.
 */
#include "building/ufo.hpp"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "audio/audio_clip_library.hpp"
#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

namespace {

// Closer than this to the hover point, the UFO is already there.
constexpr float kAtHoverPoint = 0.001f;

}  // namespace

void UFO::Awake() {
    Worker::Awake();
    // The negated test catches NaN as well. It only logs: FlyAndDrop tests the speed again and
    // skips the flight.
    if (!(speed > 0.0f))
        engine::log::Error("UFO '{}': speed {} is not a speed; it jumps to every block", sceneObject().name(),
                           speed);
}

void UFO::Show() {
    StopSequence(disappearSequence);
    if (Common::AudioClipLibrary* sounds = Common::AudioClipLibrary::Instance())
        sounds->PlaySFX(Common::AudioClipLibrary::SFXType::UFO, true);
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
}

void UFO::Hide() {
    if (sceneObject().activeSelf()) sceneObject().SetActive(false);
}

void UFO::StartBuild(BuildUnit& unit) {
    // Its sequences run only while it is shown.
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
    StopSequence(disappearSequence);
    WorkerManager* m = Manager();
    Working = true;
    StartJob(FlyAndDrop(engine::Ref<BuildUnit>(&unit), engine::Ref<Station>(m ? m->station() : nullptr)));
    // A job that cannot run leaves nothing to wait for.
    if (!jobSequence.IsRunning() && Working) Working = false;
}

engine::Sequence UFO::FlyAndDrop(engine::Ref<BuildUnit> unit, engine::Ref<Station> site) {
    Working = true;
    if (!unit) {
        Working = false;
        co_return;
    }
    const glm::vec3 hover = unit->transform().position() + glm::vec3(0.0f, height, 0.0f);
    const glm::vec3 from = transform().position();
    const float distance = glm::distance(from, hover);
    if (distance >= kAtHoverPoint && speed > 0.0f) {
        // A distance of 12 at speed 4 gives a flight of 3 seconds. The last step seldom falls
        // exactly on the duration, so the hover position is set once more after the loop.
        const float duration = distance / speed;
        for (float t = 0.0f; t <= duration; t += world().time().deltaTime) {
            transform().SetPosition(from + (hover - from) * (t / duration));
            co_await engine::NextFrame{};
        }
    }
    transform().SetPosition(hover);

    // The block may have been destroyed during the flight, so it is looked up again; without it
    // nothing is placed or counted, yet Working still clears.
    if (BuildUnit* u = unit.get()) {
        u->ReadyBuild();
        if (Station* s = site.get()) {
            s->StartBuildingUnit(*u);
            s->DoneBuildingUnit(*u);
        }
        const glm::vec3 where = u->transform().position();
        if (WorkerManager* m = Manager()) m->SpawnBuildEffect(where);
        if (engine::ParticleSystem* p = particle.get()) p->Emit(1);
        if (WorkerManager* m = Manager()) m->WorkerBuilt(nullptr, u->transform(), /*isDeco=*/false);
        ++blocksBuilt_;
    }
    Working = false;
}

void UFO::Disappear() {
    StopSequence(disappearSequence);
    if (!sceneObject().activeInHierarchy()) return;  // already gone
    disappearSequence = StartSequence(Departure());
}

engine::Sequence UFO::Departure() {
    const float duration = disappearDuration;
    // A duration of zero or less, or an endless one, skips the rise and hides at once.
    if (duration > 0.0f && std::isfinite(duration)) {
        // With 1.2 seconds and a speed of 16, the climb rate halfway is 8, and the whole rise
        // comes to about 9.6 units.
        for (float t = 0.0f; t <= duration; t += world().time().deltaTime) {
            const float dt = world().time().deltaTime;
            // Starts slowly and speeds up towards disappearSpeed.
            const float climb = dt * disappearSpeed * glm::smoothstep(0.0f, 1.0f, t / duration);
            transform().SetPosition(transform().position() + glm::vec3(0.0f, climb, 0.0f));
            co_await engine::NextFrame{};
        }
    }
    // Hiding stops this object's sequences, so it has to be the last step.
    Hide();
}

}  // namespace Tollerby::Systems
