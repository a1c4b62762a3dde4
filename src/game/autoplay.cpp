#include "game/autoplay.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "journey/station_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "rewards/claim_popup.hpp"
#include "ui/fix_tutorial.hpp"
#include "ui/popup.hpp"
#include "ui/popup_button.hpp"
#include "ui/ui_manager.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby {

void Autoplay::Awake() {
    hookId_ = world().AddFrameHook(engine::FramePhase::Input, [this](engine::World& w) { Drive(w); });
}

void Autoplay::OnDestroy() {
    world().RemoveFrameHook(hookId_);
}

void Autoplay::Drive(engine::World& w) {
    engine::InputState& input = w.input();
    if (clearsInput) input.BeginFrame();
    if (releasePending_) {
        input.SetMousePosition(pressedAt_);
        input.ReleaseMouse(0);
        releasePending_ = false;
        return;
    }
    Game* game = Game::Instance;
    if (!game || !Game::IsFullyLoading) return;
    if (ClickOpenPopup(w)) return;
    if (game->state == Game::State::Running) {
        // The stop button, when the HUD shows it.
        const UiManager* hud = game->ui.get();
        const engine::ui::Button* stop = hud ? hud->stopBtn.get() : nullptr;
        if (stop && stop->sceneObject().activeInHierarchy() && PressAfterReading(w, stop->sceneObject()))
            return;
    }
    if (game->state != Game::State::Building || !game->stations || !game->stations->current) return;
    if (w.time().time < nextTap_) return;
    nextTap_ = w.time().time + tapInterval;
    glm::vec2 middle{640.0f, 360.0f};
    if (const engine::Camera* camera = engine::Camera::main(w))
        middle = {camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f};
    input.SetMousePosition(middle);
    input.PressKey("space");
}

bool Autoplay::ClickOpenPopup(engine::World& w) {
    const Game* game = Game::Instance;
    const UiManager* hud = game ? game->ui.get() : nullptr;
    if (!hud) return false;
    // The small popups stand on top: they are closed first, with their closing button.
    const engine::Ref<Ui::Popup>* popups[] = {&hud->labUnlock, &hud->workshopUnlock, &hud->RateUsPopup};
    for (const engine::Ref<Ui::Popup>* ref : popups) {
        const Ui::Popup* popup = ref->get();
        if (!popup || !popup->isOpen()) continue;
        std::vector<Ui::PopupButton*> buttons;
        popup->sceneObject().GetComponentsInChildren(buttons);
        for (Ui::PopupButton* b : buttons)
            if (!b->show) return PressAfterReading(w, b->sceneObject());
    }
    // The claim popups are claimed with their plain claim button.
    const Ui::ClaimPopup* claims[] = {hud->buildClaimPopup.get(), hud->offlineEarnPopup.get()};
    for (const Ui::ClaimPopup* popup : claims) {
        if (!popup || !popup->isOpen()) continue;
        if (popup->claimed || !popup->claimButton) return true;  // the coins are still flying
        return PressAfterReading(w, popup->claimButton->sceneObject());
    }
    // The world map: Next once the clear has played, else its close button.
    if (const Ui::WorldMapPopup* map = hud->worldMap.get(); map && map->isOpen()) {
        if (map->isClearProcessing) return true;
        const engine::SceneObject* next = map->nextBtn.get();
        if (next && next->activeInHierarchy()) return PressAfterReading(w, *next);
        const engine::SceneObject* close = map->closeBtn.get();
        if (close && close->activeInHierarchy()) return PressAfterReading(w, *close);
    }
    popupSeenAt_ = -1.0;
    return false;
}

bool Autoplay::PressAfterReading(engine::World& w, const engine::SceneObject& button) {
    // Real seconds: a highlight that holds the game still stops game time too.
    if (popupSeenAt_ < 0.0) popupSeenAt_ = w.time().unscaledTime;
    if (w.time().unscaledTime - popupSeenAt_ < popupReadSeconds) return true;
    const auto* rect = button.GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    engine::ui::Canvas::LayoutAll(w);
    const auto c = rect->GetWorldCorners();
    pressedAt_ = glm::vec2(c[0] + c[1] + c[2] + c[3]) * 0.25f;
    w.input().SetMousePosition(pressedAt_);
    w.input().PressMouse(0);
    releasePending_ = true;
    popupSeenAt_ = -1.0;
    return true;
}

void Autoplay::Update() {
    if (!Game::IsFullyLoading) return;
    const SaveState& s = SaveState::Instance();
    if (lastLevel_ < 0) {
        lastLevel_ = s.level;
        stationStart_ = world().time().time;
        return;
    }
    if (s.level == lastLevel_) return;
    const double now = world().time().time;
    const std::string line =
        fmt::format("station done: level {}, station {}, {:.1f} s, money {}, crystals {}", s.level,
                    Game::ClampStation(s.level - 1), now - stationStart_, Manager::Money(), Manager::Gem());
    lastLevel_ = s.level;
    stationStart_ = now;
    ++finishedStations;
    if (report) {
        report(line);
    } else {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace Tollerby
