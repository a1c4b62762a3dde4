/*
 * Fills the panel's buttons from the saved levels and the catalogue, and sends their clicks to the
 * HUD. Awake adds the listeners once, OnEnable refreshes the buttons each time the panel is
 * enabled, and Start hides the entries without a kind and writes the overlay prices. LoadUpgrades
 * is the refresh: it rebuilds the three lists through InitFromCatalogue, then calls SetDirty,
 * which carries the crew and supporter numbers into the world. The listeners hold references they
 * check on each event, so a destroyed panel or button makes them do nothing.
 */
#include "ui/in_game_upgrade_ui.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "building/supporter_manager.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "economy/unit_number.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "ui/button_tutorial.hpp"
#include "ui/text_format.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {

namespace {

template <class K>
size_t PriceCount(const std::map<K, std::vector<int64_t>>& table, K kind) {
    // A kind missing from the table counts as having no prices, the same as one with an empty
    // list.
    auto it = table.find(kind);
    return it == table.end() ? 0 : it->second.size();
}

// The button's level, maximum and price from the catalogue; a level past the end of the price
// table is reported once and shown as maxed.
template <class K>
void InitFromCatalogue(KindButton<K>& entry, int32_t level, int32_t catalogueMax,
                       const std::map<K, std::vector<int64_t>>& table, int32_t heldBackMax = 0,
                       bool heldBack = false) {
    UpgradeButton* button = entry.button.get();
    if (!button || !entry.kind) return;
    const K kind = *entry.kind;
    const size_t prices = PriceCount(table, kind);
    const bool priced = level >= 0 && static_cast<size_t>(level) < prices;
    // A level at or past the catalogue's maximum needs no price, so it is not reported. The flag
    // sits in the entry, which keeps repeated refreshes from logging the same gap again.
    if (!priced && level < catalogueMax && !entry.shortTableReported) {
        entry.shortTableReported = true;
        engine::log::Error("upgrade button {}: no price for level {} (the table has {}); shown as maxed",
                           entry.kindName, level, prices);
    }
    int32_t max = InGameUpgradeUi::PricedMaxLevel(catalogueMax, prices, level);
    // Replaces the computed maximum altogether. LoadUpgrades passes -1, which is below every level
    // from 0 up, while the price handed over stays the real one.
    if (heldBack) max = heldBackMax;
    // The price 0 goes only with an unpriced level, and there the maximum is already no higher
    // than the level unless the button is held back, when it is the caller's.
    button->Init(level, max, priced ? UpgradeManager::GetPrice(kind, level) : 0);
}

}  // namespace

// With a catalogue maximum of 10 and 4 prices, level 3 still has a price and keeps 10; level 4 has
// none and gives min(10, 4) = 4, so level and maximum meet. Level 12 gives 10, as the result never
// exceeds the catalogue's maximum.
int32_t InGameUpgradeUi::PricedMaxLevel(int32_t catalogueMax, size_t priceCount, int32_t level) {
    if (level >= 0 && static_cast<size_t>(level) < priceCount) return catalogueMax;
    return std::min(catalogueMax, level);
}

void InGameUpgradeUi::Awake() {
    // Wired before any button is enabled: a button that opens as the panel first shows must
    // reach the tutorial too.
    WireButtons();
}

void InGameUpgradeUi::Start() {
    HideUnknownButtons();
    LoadLockedPanel();
}

// LoadUpgrades leaves the buttons alone while the panel is inactive, so this call catches up with
// levels that changed in the meantime.
void InGameUpgradeUi::OnEnable() {
    LoadUpgrades();
}

void InGameUpgradeUi::HideUnknownButtons() {
    auto hide = [](auto& list, const char* group) {
        for (auto& entry : list) {
            if (entry.kind) continue;
            engine::log::Error("upgrade panel: {} button bound to unknown kind \"{}\"; hidden", group,
                               entry.kindName);
            if (UpgradeButton* b = entry.button.get()) b->sceneObject().SetActive(false);
            if (engine::ui::Text* t = entry.count.get()) t->sceneObject().SetActive(false);
        }
    };
    hide(buttons, "crew");
    hide(outGameButtons, "permanent");
    hide(supporterButtons, "supporter");
}

void InGameUpgradeUi::WireButtons() {
    engine::Ref<InGameUpgradeUi> self(this);
    // Every purchase goes through the HUD's purchase paths, which spend, raise the level and
    // re-apply the upgrades (refreshing this panel).
    auto purchase = [](auto& list, auto buy) {
        for (auto& entry : list) {
            UpgradeButton* b = entry.button.get();
            if (!b || !entry.kind || !b->button) continue;
            engine::Ref<UpgradeButton> target(b);
            // Copied out so that the listener holds the kind itself and not a reference into the
            // list's entry.
            const auto kind = *entry.kind;
            b->button->onClick.AddListener([target, kind, buy] {
                // Looked up at each click, so wiring in Awake does not need the HUD to exist yet;
                // a click without one does nothing.
                UiManager* hud = Game::Instance ? Game::Instance->ui.get() : nullptr;
                if (hud && target) buy(*hud, kind, *target);
            });
        }
    };
    purchase(buttons,
             [](UiManager& hud, InGameUpgradeKind kind, UpgradeButton& b) { hud.TryUpgrade(kind, b); });
    purchase(outGameButtons,
             [](UiManager& hud, UpgradeKind kind, UpgradeButton& b) { hud.TryUpgrade(kind, b); });
    purchase(supporterButtons,
             [](UiManager& hud, SupporterKind kind, UpgradeButton& b) { hud.TryUpgradeSup(kind, b); });

    // The tutorial's highlight moves on when a button it waits for becomes affordable.
    auto wire = [&self](auto& list) {
        for (auto& entry : list)
            if (UpgradeButton* b = entry.button.get())
                b->onBecameAffordable.AddListener([self] {
                    InGameUpgradeUi* panel = self.get();
                    // The tutorial is read from the panel at the time of the event, so one
                    // assigned after Awake is still updated.
                    if (panel && panel->tutorial) panel->tutorial->TutorialUpdate();
                });
    };
    wire(buttons);
    wire(outGameButtons);
    wire(supporterButtons);
}

// Each text shows the price at the level saved when this runs; LoadUpgrades does not rewrite it.
void InGameUpgradeUi::LoadLockedPanel() {
    const SaveState& save = SaveState::Instance();
    auto write = [&save](const engine::Ref<engine::ui::Text>& label, InGameUpgradeKind kind) {
        if (engine::ui::Text* t = label.get())
            t->SetText(
                UnitNumber::ToUnitString(UpgradeManager::GetPrice(kind, save.inGameUpgrades.Get(kind))));
    };
    write(lockedSpeedTxt, InGameUpgradeKind::WorkerSpeed);
    write(lockedPackageTxt, InGameUpgradeKind::Package);
}

// Only the button refresh depends on the panel being shown. SetDirty runs either way, so an
// upgrade applied while the panel is closed still reaches the crew.
void InGameUpgradeUi::LoadUpgrades() {
    if (isActiveAndEnabled()) {
        if (ButtonTutorial* t = tutorial.get()) t->TutorialUpdate();
        const SaveState& save = SaveState::Instance();
        for (auto& entry : buttons) {
            if (!entry.kind) continue;
            const InGameUpgradeKind kind = *entry.kind;
            // Speed opens at tutorial level 1 and package at 2: at level 0 both are held back, at
            // level 1 only package is.
            const bool heldBack = (kind == InGameUpgradeKind::Package && save.tutorialLevel <= 1) ||
                                  (kind == InGameUpgradeKind::WorkerSpeed && save.tutorialLevel <= 0);
            InitFromCatalogue(entry, save.inGameUpgrades.Get(kind), UpgradeManager::GetMaxLevel(kind),
                              UpgradeManager::InGamePrices.get(), -1, heldBack);
        }
        for (auto& entry : outGameButtons) {
            if (!entry.kind) continue;
            InitFromCatalogue(entry, save.upgrades.Get(*entry.kind), UpgradeManager::GetMaxLevel(*entry.kind),
                              UpgradeManager::Prices.get());
        }
        for (auto& entry : supporterButtons) {
            if (!entry.kind) continue;
            const SupporterKind kind = *entry.kind;
            const int32_t max = UpgradeManager::GetMaxLevel(kind);
            InitFromCatalogue(entry, save.supportersUpgrade.Get(kind), max,
                              UpgradeManager::SupporterPrices.get());
            // The number owned is saved apart from the upgrade level, but both are measured
            // against the same maximum. With the default formats and a maximum of 5, owning 3
            // shows "3/5" and owning 5 shows "MAX".
            const int32_t owned = save.supportersCount.Get(kind);
            if (engine::ui::Text* t = entry.count.get())
                t->SetText(Format(owned == max ? countMaxFormat : countFormat, {owned, max}));
        }
    }
    SetDirty();
}

void InGameUpgradeUi::SetDirty() {
    const SaveState& save = SaveState::Instance();
    const float value = UpgradeManager::GetValue(InGameUpgradeKind::WorkerCount,
                                                 save.inGameUpgrades.Get(InGameUpgradeKind::WorkerCount));
    // Converting NaN or an infinity to an integer is undefined in C++, so those become 0. A finite
    // value loses its fraction: 3.9 gives 3.
    const int64_t crew = std::isfinite(value) ? static_cast<int64_t>(value) : 0;
    if (Game* game = Game::Instance)
        if (Systems::WorkerManager* workers = game->workers.get()) {
            workers->ApplyCrewUpgrades();
            if (Systems::SupporterManager* hired = workers->supporters.get()) hired->ApplySavedCounts();
        }
    // The number comes from the catalogue value and not from the workers, so the label is written
    // even when there is no game or worker manager.
    if (engine::ui::Text* t = workerCount.get()) t->SetText(Format("x{0}", {crew}));
}

UpgradeButton* InGameUpgradeUi::ButtonOf(InGameUpgradeKind kind) const {
    // An entry with an empty kind never equals a real one, so misnamed entries are skipped. The
    // first match decides, even if its button reference is null.
    for (const auto& e : buttons)
        if (e.kind == kind) return e.button.get();
    return nullptr;
}
UpgradeButton* InGameUpgradeUi::ButtonOf(UpgradeKind kind) const {
    for (const auto& e : outGameButtons)
        if (e.kind == kind) return e.button.get();
    return nullptr;
}
UpgradeButton* InGameUpgradeUi::ButtonOf(SupporterKind kind) const {
    for (const auto& e : supporterButtons)
        if (e.kind == kind) return e.button.get();
    return nullptr;
}

std::vector<InGameUpgradeKind> InGameUpgradeUi::InGameKinds() const {
    std::vector<InGameUpgradeKind> kinds;
    // An entry is listed for its kind alone, without a look at its button reference, and a kind
    // authored twice appears twice.
    for (const auto& e : buttons)
        if (e.kind) kinds.push_back(*e.kind);
    return kinds;
}

}  // namespace Tollerby::Ui
