/*
 * Offers a unit's walks and timed waits as sequences and keeps its HUD markers in step with its
 * state. Each sequence owns a Walk or a LocalWait, which keeps its state between frames, and
 * advances it once per frame until it reports the end. Both sample LocalSpeedFactor as they go, so
 * a boost that starts midway shortens what is left.
 */
#include "building/walking_object.hpp"

#include <glm/geometric.hpp>

#include "building/station.hpp"
#include "economy/manager.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

float WalkingObject::LocalSpeedFactor() const {
    return static_cast<float>(Manager::SpeedBoost.Local(localSpeedBoosted ? 1 : 0));
}

float WalkingObject::FrameTime() const {
    return world().time().deltaTime;
}

bool WalkingObject::IsNearEnough(const glm::vec3& dest) const {
    return IsNearEnough(transform().position(), dest);
}

engine::Sequence WalkingObject::MoveTo(Station* station, WalkTarget dest) {
    return MoveTo(WalkSurface::Of(station), std::move(dest));
}

engine::Sequence WalkingObject::MoveTo(WalkSurface surface, WalkTarget dest) {
    Walk walk(*this, std::move(surface), std::move(dest));
    while (walk.Advance()) co_await engine::NextFrame{};
}

// Two seconds at a speed factor of 2 pass in one second of game time. The first Advance adds no
// time, so even a wait of zero takes a frame.
engine::Sequence WalkingObject::WaitLocalTime(float time) {
    LocalWait wait(*this, time, /*reportProgress=*/false);
    while (wait.Advance()) co_await engine::NextFrame{};
}

engine::Sequence WalkingObject::WaitLocalTimeProgress(float time) {
    LocalWait wait(*this, time, /*reportProgress=*/true);
    while (wait.Advance()) co_await engine::NextFrame{};
}

void WalkingObject::UpdateProgressBarAndBrokenSign() {
    const bool onSite = sceneObject().activeInHierarchy();
    // Off site the bar is drawn empty, but `progress` itself keeps its value.
    if (Ui::Bar* bar = progressBar.get()) bar->SetFillAmount(onSite ? progress : 0.0f);
    if (engine::ui::Button* sign = brokenSign.get()) {
        engine::SceneObject& o = sign->sceneObject();
        const bool shown = onSite && Stopped();
        // Only a change touches the hierarchy, as with the bar.
        if (o.activeSelf() != shown) o.SetActive(shown);
    }
}

void WalkingObject::OnDestroy() {
    if (Ui::Bar* bar = progressBar.get()) world().Destroy(&bar->sceneObject());
    if (engine::ui::Button* sign = brokenSign.get()) world().Destroy(&sign->sceneObject());
}

}  // namespace Tollerby::Systems
