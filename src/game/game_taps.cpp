// Taps on the building site and the camera's framing of the station, every frame of Game.
//
// A tap is the primary pointer going down off the UI, or the space key (at the pointer's
// position), while the crew builds. It is aimed at a horizontal plane a little above the
// ground, so a tap on a tall station lands where the player sees it.

#include <glm/geometric.hpp>

#include "audio/audio_clip_library.hpp"
#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "economy/manager.hpp"
#include "game/game.hpp"
#include "game/ui_input.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/ray.hpp"

namespace Tollerby {

// The UI test applies to the pointer alone: a space press counts even while the pointer rests on
// the UI. Both inputs lead to the same single call, so pressing them in one frame gives one tap.
void Game::HandleTaps() {
    const engine::InputState& input = world().input();
    const bool pointerTap = input.GetMouseButtonDown(0) && !UiInput::IsTouchOnUi();
    const bool keyTap = input.GetKeyDown("space");
    if (!(pointerTap || keyTap)) return;
    // A tap outside the Building state, or with no current station, is dropped rather than kept
    // for later.
    if (state != State::Building || !stations || !stations->current) return;
    TabInteract();
}

engine::Camera* Game::TapCamera() const {
    // The camera rig's camera; the main camera in a scene without a rig.
    if (const CamPivot* rig = cam.get())
        if (engine::Camera* camera = rig->cam.get()) return camera;
    return engine::Camera::main(world());
}

// Casts a ray from the pointer to the tap plane, shows the touch effect where it hits and runs the
// one action that tabInteractType selects. Without a camera or a hit on the plane it ends early,
// with no haptics or sound either.
void Game::TabInteract() {
    engine::Camera* camera = TapCamera();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(world().input().mousePosition());
    float enter = 0.0f;
    if (!engine::Plane::Horizontal(kTapPlaneHeight).Raycast(ray, enter)) return;

    // Stays null when no template is set or none could be created; the tap still counts.
    engine::SceneObject* effect = nullptr;
    if (const engine::Template* tmpl = touchEffectTemplate.get()) {
        effect = engine::Instantiate(world(), *tmpl);
        if (effect) {
            effect->transform().SetPosition(ray.GetPoint(enter));
            effect->transform().SetRotation(camera->transform().rotation());
        }
    }

    // May be null. The spawning cases then do nothing, yet the tap is still answered with haptics
    // and sound.
    Systems::WorkerManager* w = workers.get();
    switch (tabInteractType) {
        case TabInteractType::SpawnDirectly:
            if (w) {
                const GameState& state = GameState::Of(world());
                w->Skip(kSpawnDirectlyBlocks, state.spawnOptionEffect, state.spawnOptionCoin,
                        state.spawnOptionCoin);
            }
            break;
        case TabInteractType::SpawnSingleUseWorker:
            if (w) w->SpawnSingleUseWorker(1);
            break;
        case TabInteractType::SpeedBoost:
            StartTapSpeedBoost();
            break;
        case TabInteractType::SpeedBoostArea:
            SpeedBoostArea(ray, effect);
            break;
        case TabInteractType::SpawnPackage:
            if (w && w->packages) w->packages->AddPackage(addPackageNumber);
            break;
    }
    Haptic();
    if (auto* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::Tap, false);
}

void Game::StartTapSpeedBoost() {
    // A new tap restarts the boost in force instead of adding a second one.
    if (tapSpeedBoostSequence.IsRunning()) {
        // A stopped sequence never reaches its own Remove, so its ticket has to be given back here
        // or that boost would stay in force. -1 means no ticket is held.
        StopSequence(tapSpeedBoostSequence);
        Manager::SpeedBoost.Remove(tapSpeedBoostTicket_);
        tapSpeedBoostTicket_ = -1;
    }
    // The full duration starts over: at 3 s, a second tap 2 s after the first makes the boost end
    // at 5 s.
    tapSpeedBoostSequence = StartSequence(TapSpeedBoost(speedBoostDuration));
}

engine::Sequence Game::TapSpeedBoost(float duration) {
    tapSpeedBoostTicket_ = Manager::SpeedBoost.Add();
    // The local copy ties this run to the ticket it took: it gives back that one, and clears the
    // member only if the member still names it.
    const int32_t ticket = tapSpeedBoostTicket_;
    co_await engine::WaitSeconds{duration};
    Manager::SpeedBoost.Remove(ticket);
    if (tapSpeedBoostTicket_ == ticket) tapSpeedBoostTicket_ = -1;
}

// Aims the tap's ray again, at height 0 instead of kTapPlaneHeight, because the boosted area is
// placed on the ground. The effect made in TabInteract is moved to that point and scaled to the
// area's size.
void Game::SpeedBoostArea(const engine::Ray& ray, engine::SceneObject* effect) {
    float enter = 0.0f;
    if (!engine::Plane::Horizontal(0.0f).Raycast(ray, enter)) return;
    const glm::vec3 point = ray.GetPoint(enter);
    if (effect) {
        effect->transform().SetPosition(point);
        effect->transform().SetLocalScale(glm::vec3(speedBoostAreaSize));
    }
    if (Systems::WorkerManager* w = workers.get())
        w->LocalBoostArea(point, speedBoostAreaSize, speedBoostDuration);
}

// Two flags keep the camera moves from restarting every frame: buildCamFocused for framing a
// station under construction, buildFinished for the move once it is done. Leaving the Building
// state clears both, so the next visit gets its moves again.
void Game::updateCamera() {
    if (state != State::Building) {
        buildCamFocused = false;
        buildFinished = false;
        return;
    }
    Systems::Station* station = stations ? stations->current.get() : nullptr;
    if (!station) return;
    if (station->IsDone()) {
        if (!buildFinished) {
            buildFinished = true;
            if (CamPivot* rig = cam.get()) rig->BuildTransition();
        }
        return;
    }
    if (!buildCamFocused) {
        SetCameraToModule(*station);
        buildCamFocused = true;
    }
}

void Game::SetCameraToModule() {
    if (Systems::Station* station = stations ? stations->current.get() : nullptr) SetCameraToModule(*station);
}

void Game::SetCameraToModule(Systems::Station& station) {
    const glm::vec3 c = station.bounds.center + station.transform().position();
    const float w = station.bounds.extents.x * 2.0f;
    engine::log::Info("pos=({:.2f}, 0.00, {:.2f}), width={:.2f}", c.x, c.z, w);
    // The bounds centre is an offset from the station's position, and extents are half sizes. With
    // extents.x = 5, w is 10 and the rig is given 12, a margin of a fifth. Height is fixed at 0,
    // so a growing station does not raise the target.
    if (CamPivot* rig = cam.get()) rig->BuildModuleTransition({c.x, 0.0f, c.z}, w * 1.2f);
}

}  // namespace Tollerby
