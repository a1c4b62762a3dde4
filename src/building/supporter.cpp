#include "building/supporter.hpp"

#include "building/crew_train.hpp"
#include "building/station.hpp"
#include "building/supporter_manager.hpp"
#include "building/walk.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

Station* Supporter::station() const {
    const WorkerManager* m = manager.get();
    return m ? m->station() : nullptr;
}

ICrewTrain* Supporter::train() const {
    const WorkerManager* m = manager.get();
    return m ? m->train() : nullptr;
}

int32_t Supporter::UpgradeLevel(SupporterKind kind) const {
    if (SupporterManager* m = owner.get()) return m->UpgradeLevel(kind);
    // A supporter made outside a manager (tools): the saved level, never below 0.
    const int32_t level = SaveState::Instance().supportersUpgrade.Get(kind);
    return level > 0 ? level : 0;
}

void Supporter::Destroy() {
    world().Destroy(&sceneObject());
}

void Supporter::Show() {
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
}

void Supporter::Hide() {
    if (sceneObject().activeSelf()) sceneObject().SetActive(false);
}

glm::vec3 Supporter::WaypointFrom(const glm::vec3& pos) const {
    ICrewTrain* t = train();
    return t ? t->GetWaypointPositionFrom(pos) : pos;
}

glm::vec3 Supporter::HomePosition() const {
    const ICrewTrain* t = train();
    return t ? t->WorkerHome().transform().position() : transform().position();
}

engine::Sequence Supporter::MoveTo(glm::vec3 dest) {
    // The movement sound runs beside the walk, in the walk's own sequence: a sound, then as many
    // seconds of game time as it returned (a frame when it returned none), again, until the walk
    // ends.
    const engine::Time& clock = world().time();
    double nextSound = clock.time;
    Walk walk(*this, WalkSurface::Of(station()), WalkTarget::At(dest));
    for (;;) {
        if (clock.time >= nextSound) {
            const float seconds = PlayMoveSound();
            nextSound = clock.time + (seconds > 0.0f ? static_cast<double>(seconds) : 0.0);
        }
        if (!walk.Advance()) break;
        co_await engine::NextFrame{};
    }
}

}  // namespace Tollerby::Systems
