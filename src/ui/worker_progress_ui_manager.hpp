#pragma once
// The markers over the units on the building site: a small progress bar over every unit at a
// timed task (fetching, building, cleaning, loading) and a broken sign the player taps to repair
// a stopped unit. Both live on the HUD under `root` and are glued to the unit's point on screen
// (its progressBarPivot) after the frame's ticks have moved the units.
//
// A unit showing neither marker costs no camera projection, so a crew standing idle costs next
// to nothing. The bar follows the unit even off screen; a shown broken sign is held inside
// `root`, so a stopped unit far off the edge can still be repaired. The markers belong to their
// unit and go when it is destroyed (WalkingObject::OnDestroy).
//
// The manager plugs itself into the worker manager (its progressUiManager) as soon as that has
// registered into Game; the link empties when the HUD goes. A unit the manager never saw at its
// spawn (one made before the HUD was plugged in) gets its markers at its first layout. Laying
// out allocates nothing.
//
// Main thread only.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "building/crew_interfaces.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace Tollerby::Ui {

class WorkerProgressUiManager : public engine::Component, public Systems::IWorkerProgressUi {
public:
    // ---- authored ----------------------------------------------------------------------------
    // One progress bar: a Bar on its root.
    engine::TemplateRef progressBarTemplate;
    // One broken sign: a Button on its root.
    engine::TemplateRef brokenSignTemplate;
    // The HUD area that holds every marker; markers are placed relative to its centre.
    engine::Ref<engine::ui::RectTransform> root;

    // ---- the crew's progress display -------------------------------------------------------------
    // Makes the unit's bar (showing its progress) and its broken sign (hidden; pressing it
    // repairs the unit). A unit that already has both keeps them.
    void InitWorker(Systems::WalkingObject& unit) override;
    void UpdateLayout(std::span<Systems::WalkingObject* const> units) override;

    // Where a marker goes in a root of `rootSize` for the viewport point `viewport` of its unit.
    static glm::vec2 MarkerPosition(glm::vec3 viewport, glm::vec2 rootSize);
    // `at` held inside a root of `rootSize` for a sign of `signSize` (the centre when the sign
    // is larger than the root).
    static glm::vec2 SignPosition(glm::vec2 at, glm::vec2 rootSize, glm::vec2 signSize);

    // Camera projections made by the layouts so far (a measure of what laying out costs).
    int64_t projections() const { return projections_; }

protected:
    void Awake() override;
    void Start() override;

private:
    // Plugs into Game's worker manager; false while there is none yet.
    bool TryPlugIntoCrew();
    engine::Sequence PlugIntoCrewWhenThere();
    const engine::Camera* GameCamera() const;
    // A marker made from `tmpl` under the root, with its object named `name` + the count.
    engine::SceneObject* MakeMarker(const engine::TemplateRef& tmpl, const char* what);

    int64_t projections_ = 0;
    int32_t made_ = 0;
    bool reportedNoRoot_ = false;
    bool reportedBadBar_ = false;
    bool reportedBadSign_ = false;
};

}  // namespace Tollerby::Ui
