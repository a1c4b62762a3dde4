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
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "ui/fix_tutorial.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/popup.hpp"
#include "ui/popup_button.hpp"
#include "ui/tutorial_popup.hpp"
#include "ui/ui_manager.hpp"
#include "ui/upgrade_button.hpp"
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
        // The stop button hides when left alone; a tap on the ground brings it back.
        const UiManager* hud = game->ui.get();
        const engine::ui::Button* stop = hud ? hud->stopBtn.get() : nullptr;
        if (stop && stop->sceneObject().activeInHierarchy()) {
            if (PressAfterReading(w, stop->sceneObject())) return;
        } else if (stop && w.time().time >= nextTap_) {
            nextTap_ = w.time().time + tapInterval;
            pressedAt_ = ScreenMiddle(w);
            input.SetMousePosition(pressedAt_);
            input.PressMouse(0);
            releasePending_ = true;
            return;
        }
    }
    if (game->state != Game::State::Building || !game->stations || !game->stations->current) return;
    if (PressShownOffer(w)) return;
    if (w.time().time >= nextPurchase_ && BuyCheapestUpgrade(w)) return;
    if (w.time().time < nextTap_) return;
    nextTap_ = w.time().time + tapInterval;
    input.SetMousePosition(ScreenMiddle(w));
    input.PressKey("space");
}

glm::vec2 Autoplay::ScreenMiddle(const engine::World& w) {
    if (const engine::Camera* camera = engine::Camera::main(w))
        return {camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f};
    return {640.0f, 360.0f};
}

bool Autoplay::ClickOpenPopup(engine::World& w) {
    const Game* game = Game::Instance;
    const UiManager* hud = game ? game->ui.get() : nullptr;
    if (!hud) return false;
    // Top first, in the order the HUD stacks them: the rating popup, the world map, the
    // highlight that holds the game still, the claim popups, the unlock popups.
    // The rating popup is put off for later: a patient player, not a reviewer.
    if (Ui::Popup* rate = hud->RateUsPopup.get(); rate && rate->isOpen()) {
        if (const engine::SceneObject* later = rate->sceneObject().Find("Panel/NotNow"))
            return PressAfterReading(w, *later);
        if (ClosePopup(w, rate)) return true;
    }
    if (const Ui::WorldMapPopup* map = hud->worldMap.get(); map && map->isOpen()) {
        // Next once the clear has played, else its close button.
        if (map->isClearProcessing) return true;
        const engine::SceneObject* next = map->nextBtn.get();
        if (next && next->activeInHierarchy()) return PressAfterReading(w, *next);
        const engine::SceneObject* close = map->closeBtn.get();
        if (close && close->activeInHierarchy()) return PressAfterReading(w, *close);
    }
    // A highlight that holds the game still is let go by pressing its button.
    if (const Ui::FixTutorial* fix = hud->fixTutorial.get(); fix && fix->IsAttached())
        return PressAfterReading(w, fix->current.get()->sceneObject());
    // A tutorial's guide is read, then closed with its button.
    engine::Census<Ui::TutorialPopup>::Under(
        hud->sceneObject(),
        [](const Ui::TutorialPopup& guide) {
            const engine::ui::Button* close = guide.closeButton.get();
            return guide.closeable && close && close->sceneObject().activeInHierarchy();
        },
        guides_);
    if (!guides_.empty()) return PressAfterReading(w, guides_.front()->closeButton->sceneObject());
    // The claim popups are claimed with their plain claim button.
    const Ui::ClaimPopup* claims[] = {hud->buildClaimPopup.get(), hud->offlineEarnPopup.get()};
    for (const Ui::ClaimPopup* popup : claims) {
        if (!popup || !popup->isOpen()) continue;
        if (popup->claimed || !popup->claimButton) return true;  // the coins are still flying
        return PressAfterReading(w, popup->claimButton->sceneObject());
    }
    return ClosePopup(w, hud->workshopUnlock.get()) || ClosePopup(w, hud->labUnlock.get());
}

bool Autoplay::BuyCheapestUpgrade(engine::World& w) {
    const Game* game = Game::Instance;
    const UiManager* hud = game ? game->ui.get() : nullptr;
    const Ui::InGameUpgradeUi* panel = hud ? hud->inGameUpgrades.get() : nullptr;
    if (!panel) return false;
    // The buttons of the page on show that can be pressed now: the cheapest is bought.
    const Ui::UpgradeButton* cheapest = nullptr;
    for (const Ui::UpgradeButton* b : upgradeButtons_.Active(panel->sceneObject())) {
        const engine::ui::Button* press = b->button.get();
        if (!press || !press->sceneObject().activeInHierarchy() || !press->IsInteractable()) continue;
        if (!cheapest || b->Price() < cheapest->Price()) cheapest = b;
    }
    if (!cheapest) {
        nextPurchase_ = w.time().time + purchaseInterval;
        return false;
    }
    const bool waiting = PressAfterReading(w, cheapest->button->sceneObject());
    if (!releasePending_) return waiting;
    nextPurchase_ = w.time().time + purchaseInterval;
    return true;
}

bool Autoplay::PressShownOffer(engine::World& w) {
    const Game* game = Game::Instance;
    const UiManager* hud = game ? game->ui.get() : nullptr;
    if (!hud) return false;
    // IsShown asks for the button, so every one shown has one.
    engine::Census<Rvs::Ui::ScalingRewardButton>::Under(
        hud->sceneObject(), [](const Rvs::Ui::ScalingRewardButton& offer) { return offer.IsShown(); },
        offers_);
    for (const Rvs::Ui::ScalingRewardButton* offer : offers_) {
        const engine::SceneObject& press = offer->button->sceneObject();
        // One under a popup (a tutorial's guide) is not seen until the popup has gone.
        if (Uncovered(w, press)) return PressAfterReading(w, press);
    }
    return false;
}

bool Autoplay::Uncovered(engine::World& w, const engine::SceneObject& target) {
    const auto* rect = target.GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    engine::ui::Canvas::LayoutAll(w);
    const auto c = rect->GetWorldCorners();
    const engine::ui::Graphic* hit = engine::ui::RaycastUi(w, glm::vec2(c[0] + c[1] + c[2] + c[3]) * 0.25f);
    for (const engine::SceneObject* o = hit ? &hit->sceneObject() : nullptr; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

bool Autoplay::ClosePopup(engine::World& w, const Ui::Popup* popup) {
    if (!popup || !popup->isOpen()) return false;
    std::vector<Ui::PopupButton*> buttons;
    popup->sceneObject().GetComponentsInChildren(buttons);
    for (Ui::PopupButton* b : buttons)
        if (!b->show) return PressAfterReading(w, b->sceneObject());
    return false;
}

bool Autoplay::PressAfterReading(engine::World& w, const engine::SceneObject& button) {
    // Each new button is read for a moment before it is pressed, in real seconds: a highlight
    // that holds the game still stops game time too.
    if (readingTarget_ != &button) {
        readingTarget_ = &button;
        readingSince_ = w.time().unscaledTime;
    }
    if (w.time().unscaledTime - readingSince_ < popupReadSeconds) return true;
    const auto* rect = button.GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    engine::ui::Canvas::LayoutAll(w);
    const auto c = rect->GetWorldCorners();
    pressedAt_ = glm::vec2(c[0] + c[1] + c[2] + c[3]) * 0.25f;
    w.input().SetMousePosition(pressedAt_);
    w.input().PressMouse(0);
    releasePending_ = true;
    readingTarget_ = nullptr;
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
