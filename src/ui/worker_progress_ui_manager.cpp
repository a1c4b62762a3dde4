/*
 * Gives each working unit a progress bar and a pressable broken sign on the HUD, and keeps both
 * over the unit as it moves. Once started, it registers with the crew's worker manager, waiting
 * over frames if that is not there yet. InitWorker creates the markers under `root` and hands them
 * to the unit, which holds the references; UpdateLayout then projects each unit with a shown
 * marker through the game camera and places them. Missing authored fields are logged, and the work
 * that needs them is skipped.
 */
#include "ui/worker_progress_ui_manager.hpp"

#include <glm/common.hpp>
#include <string>

#include "building/bar.hpp"
#include "building/walking_object.hpp"
#include "building/worker_manager.hpp"
#include "game/game.hpp"
#include "journey/cam_pivot.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

namespace {

// The marker is there, switched on and enabled: worth placing.
bool Shown(const engine::Component* marker) {
    return marker && marker->enabled() && marker->sceneObject().activeInHierarchy();
}

// Writes only a changed position, so a marker that has not moved is left untouched.
void Place(engine::Component& marker, glm::vec2 at) {
    if (auto* rt = marker.sceneObject().GetComponent<engine::ui::RectTransform>())
        if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
}

}  // namespace

void WorkerProgressUiManager::Awake() {
    if (!root) engine::log::Error("WorkerProgressUiManager '{}': no root authored", sceneObject().name());
    if (!progressBarTemplate)
        engine::log::Error("WorkerProgressUiManager '{}': no progressBarTemplate authored",
                           sceneObject().name());
    if (!brokenSignTemplate)
        engine::log::Error("WorkerProgressUiManager '{}': no brokenSignTemplate authored",
                           sceneObject().name());
    // Awake has just reported a missing root, so MakeMarker must not report it again for every
    // unit.
    reportedNoRoot_ = !root;
}

void WorkerProgressUiManager::Start() {
    if (!TryPlugIntoCrew()) StartSequence(PlugIntoCrewWhenThere());
}

// False means only that there is no crew yet. A crew that already has a manager also counts as
// success, which ends the waiting.
bool WorkerProgressUiManager::TryPlugIntoCrew() {
    const Game* game = Game::Instance;
    Systems::WorkerManager* crew = game ? game->workers.get() : nullptr;
    if (!crew) return false;
    // One put in place by hand (a tool, a test) is left alone.
    if (!crew->progressUiManager) crew->progressUiManager.Set(this, this);
    return true;
}

// Tries again once a frame, with no time limit, and ends at the first success.
engine::Sequence WorkerProgressUiManager::PlugIntoCrewWhenThere() {
    while (!TryPlugIntoCrew()) co_await engine::NextFrame{};
}

// Looked up afresh on each call, so a replaced rig or camera is picked up. The game's own rig
// comes before the world's main camera; the result may still be null.
const engine::Camera* WorkerProgressUiManager::GameCamera() const {
    if (const Game* game = Game::Instance)
        if (const CamPivot* rig = game->cam.get())
            if (const engine::Camera* camera = rig->cam.get()) return camera;
    return engine::Camera::main(world());
}

// Returns null without a root or template, so callers must check. Only the missing root is logged
// here, and once.
engine::SceneObject* WorkerProgressUiManager::MakeMarker(const engine::TemplateRef& tmpl, const char* what) {
    engine::ui::RectTransform* parent = root.get();
    const engine::Template* t = tmpl.get();
    if (!parent || !t) {
        if (!parent && !reportedNoRoot_)
            engine::log::Error("WorkerProgressUiManager '{}': no root to put the {} under",
                               sceneObject().name(), what);
        reportedNoRoot_ = reportedNoRoot_ || !parent;
        return nullptr;
    }
    engine::InstantiateOptions options;
    options.parent = &parent->sceneObject();
    engine::SceneObject* o = engine::Instantiate(world(), *t, options);
    // Numbered per unit, so a bar and its sign share the number and a script can press one.
    if (o) o->SetName(o->name() + std::to_string(made_));
    return o;
}

void WorkerProgressUiManager::InitWorker(Systems::WalkingObject& unit) {
    // Safe to call again: a unit with both markers is left alone, and one with a single marker
    // gets just the other.
    if (unit.progressBar && unit.brokenSign) return;
    // Advanced once before either marker is made, which is what gives the pair the same number.
    ++made_;
    if (!unit.progressBar)
        if (engine::SceneObject* o = MakeMarker(progressBarTemplate, "progress bar")) {
            if (Bar* bar = o->GetComponent<Bar>()) {
                unit.progressBar.Reset(bar);
            } else {
                // UpdateLayout calls again for a unit that still has neither marker, so without
                // this flag a bad template could fill the log.
                if (!reportedBadBar_)
                    engine::log::Error(
                        "WorkerProgressUiManager: progressBarTemplate '{}' has no Bar on its root",
                        progressBarTemplate.path);
                reportedBadBar_ = true;
                // An instance without a Bar is of no use to the unit, so it is removed rather than
                // left under the root.
                world().Destroy(o);
            }
        }
    if (!unit.brokenSign)
        if (engine::SceneObject* o = MakeMarker(brokenSignTemplate, "broken sign")) {
            if (auto* sign = o->GetComponent<engine::ui::Button>()) {
                o->SetActive(false);
                // The listener keeps a Ref and resolves it at each press, so a press whose unit no
                // longer resolves does nothing.
                engine::Ref<Systems::WalkingObject> owner(&unit);
                sign->onClick.AddListener([owner] {
                    Systems::WalkingObject* u = owner.get();
                    if (!u) return;
                    u->Fix();
                    // The sign goes at the press, not a frame later.
                    u->UpdateProgressBarAndBrokenSign();
                });
                unit.brokenSign.Reset(sign);
            } else {
                if (!reportedBadSign_)
                    engine::log::Error(
                        "WorkerProgressUiManager: brokenSignTemplate '{}' has no Button on its root",
                        brokenSignTemplate.path);
                reportedBadSign_ = true;
                world().Destroy(o);
            }
        }
    // Runs after both assignments, so the unit sees its new markers together; it is also reached
    // when one could not be made.
    unit.UpdateProgressBarAndBrokenSign();
}

void WorkerProgressUiManager::UpdateLayout(std::span<Systems::WalkingObject* const> units) {
    engine::ui::RectTransform* area = root.get();
    if (!area) return;
    const engine::Camera* camera = GameCamera();
    if (!camera) return;
    // Worked out at the first marker shown: most frames none is.
    glm::vec2 size(0.0f);
    bool sized = false;
    for (Systems::WalkingObject* unit : units) {
        if (!unit) continue;
        // Made before the HUD was there: the unit gets its markers now (once).
        if (!unit->progressBar && !unit->brokenSign) InitWorker(*unit);
        // Read after InitWorker, so markers made just now are placed in this same pass.
        Bar* bar = unit->progressBar.get();
        engine::ui::Button* sign = unit->brokenSign.get();
        const bool barShown = Shown(bar), signShown = Shown(sign);
        if (!barShown && !signShown) continue;
        const engine::SceneObject* pivot = unit->progressBarPivot.get();
        const glm::vec3 point = pivot ? pivot->transform().position() : unit->transform().position();
        if (!sized) {
            size = area->rect().size();
            sized = true;
        }
        ++projections_;
        const glm::vec2 at = MarkerPosition(camera->WorldToViewportPoint(point), size);
        // The bar is moved even when only the sign is shown. It takes the unclamped point and may
        // leave the root, while the sign is held inside.
        if (bar) Place(*bar, at);
        if (signShown)
            if (auto* rt = sign->sceneObject().GetComponent<engine::ui::RectTransform>())
                Place(*sign, SignPosition(at, size, rt->rect().size()));
    }
}

// Viewport 0 to 1 becomes an offset from the root's centre. On a 1000 x 600 root, (0.75, 0.5)
// gives (250, 0).
glm::vec2 WorkerProgressUiManager::MarkerPosition(glm::vec3 viewport, glm::vec2 rootSize) {
    return {viewport.x * rootSize.x - rootSize.x * 0.5f, viewport.y * rootSize.y - rootSize.y * 0.5f};
}

glm::vec2 WorkerProgressUiManager::SignPosition(glm::vec2 at, glm::vec2 rootSize, glm::vec2 signSize) {
    // Half the spare room on each axis: a 100 x 100 sign on a 1000 x 600 root may go to ±450 and
    // ±250, so (500, 0) becomes (450, 0). The floor of zero keeps the clamp's bounds in order when
    // the sign is larger than the root, and centres it on that axis.
    const glm::vec2 limit = glm::max((rootSize - signSize) * 0.5f, glm::vec2(0.0f));
    return glm::clamp(at, -limit, limit);
}

}  // namespace Tollerby::Ui
