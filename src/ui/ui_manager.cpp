/*
 * Carries the game's state to the HUD and the HUD's purchases back to the game. Start wires the
 * listeners and publishes this object through Game::ui and CrewLinks::hud; after that the build
 * loop reports progress here, which moves the bar, hides reached markers and grants the quarter
 * rewards. A purchase takes its price from the save record, raises a level there and ends in
 * ApplyUpgrades, which leads back to LoadUpgrades. Levels and currencies live in the save record;
 * the members hold HUD references, reward pools and the last values drawn.
 */
#include "ui/ui_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>

#include "audio/audio_clip_library.hpp"
#include "building/crew_train.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/timed_income_boost.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "game/world_transform_holder.hpp"
#include "journey/train.hpp"
#include "journey/train_manager.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_pool.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/progress_reward_marker.hpp"
#include "rewards/rv_boost_popup.hpp"
#include "services/events.hpp"
#include "ui/appear_ui.hpp"
#include "ui/canvas_safe_area.hpp"
#include "ui/fix_tutorial.hpp"
#include "ui/floating_ui.hpp"
#include "ui/hide_seek_button.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/level_up_button.hpp"
#include "ui/package_status.hpp"
#include "ui/popup.hpp"
#include "ui/tab_control.hpp"
#include "ui/text_format.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby {

namespace {

// Accepts null, so callers can pass an unset reference's pointer straight on.
void SetObjectActive(engine::Component* c, bool active) {
    if (c) c->sceneObject().SetActive(active);
}

using SFX = Common::AudioClipLibrary::SFXType;

void PlaySfx(SFX sfx, bool throttle) {
    // Without a sound library the effect is dropped, so callers need no check of their own.
    if (Common::AudioClipLibrary* sounds = Common::AudioClipLibrary::Instance())
        sounds->PlaySFX(sfx, throttle);
}

engine::SceneObject* ObjectOf(const engine::Ref<engine::ui::RectTransform>& rect) {
    engine::ui::RectTransform* r = rect.get();
    return r ? &r->sceneObject() : nullptr;
}

}  // namespace

// ---- life -----------------------------------------------------------------------------------

void UiManager::Start() {
    // Only warns. The methods below check their references again before use, so an incomplete HUD
    // still starts.
    ReportMissingFields();
    // The lock page's count follows the selected tab.
    if (Ui::LockTabControl* tabs = inGameUpgradeTab.get()) {
        // OnDestroy does not remove this listener, so it holds a reference it can check rather
        // than a raw `this`.
        engine::Ref<UiManager> self(this);
        tabs->tabChanged.AddListener([self] {
            if (self) self->UpdateTab();
        });
    }
    // The listener above fires only on a change, so the tab selected at the start is handled here.
    UpdateTab();
    // The saved record was read before the HUD loaded; a boost it holds runs no longer than
    // the popup lets a claim make it.
    const Rvs::Ui::RvBoostPopup* boost = rvBoostPopup.get();
    // Without the popup in the HUD, the boost's own limit is the cap.
    TimedIncomeBoost::HoldWithin(boost ? boost->Cap() : TimedIncomeBoost::kCapSeconds);
    RegisterIntoGame(*this, &Game::ui, RegistrationWait::Immediately);
    // From now on the build loop's progress and coins come here.
    Systems::CrewLinks::hud.Set(this, this);
    // The game and its train manager are looked up at the click, not now, so the handler captures
    // nothing and does nothing while either is absent.
    if (engine::ui::Button* change = changeTrainBtn.get())
        change->onClick.AddListener([] {
            Game* game = Game::Instance;
            if (TrainManager* trains = game ? game->trains.get() : nullptr) trains->ChangeTrain();
        });
    // The field refers to a scene object, because CheckVipCrystal and TryGetVipCrystal switch the
    // whole object; the button on it is needed only for this listener.
    if (engine::SceneObject* vip = vipCrystalBtn.get())
        if (auto* button = vip->GetComponent<engine::ui::Button>()) {
            engine::Ref<UiManager> self(this);
            button->onClick.AddListener([self] {
                if (self) self->TryGetVipCrystal();
            });
        }
    // Shows the button at once if a crystal can already be collected.
    CheckVipCrystal();
}

void UiManager::OnDestroy() {
    // The link is cleared only while it still points here; if another manager has taken it over,
    // that one stays linked.
    if (Systems::CrewLinks::hud.get() == this) Systems::CrewLinks::hud.Reset();
}

// `progressRewards` counts as present only with exactly three set entries, one for each of the
// 25%, 50% and 75% marks. The other entries just test whether the reference is set.
void UiManager::ReportMissingFields() const {
    const std::pair<const char*, bool> needed[] = {
        {"canvas", bool(canvas)},
        {"cashPanel", bool(cashPanel)},
        {"inGame", bool(inGame)},
        {"workshopUnlock", bool(workshopUnlock)},
        {"labUnlock", bool(labUnlock)},
        {"inGameLockPageText", bool(inGameLockPageText)},
        {"stopBtn", bool(stopBtn)},
        {"changeTrainBtn", bool(changeTrainBtn)},
        {"buildProgress", bool(buildProgress)},
        {"buildProgressFill", bool(buildProgressFill)},
        {"buildProgressText", bool(buildProgressText)},
        {"packageStatus", bool(packageStatus)},
        {"timeAttackQuest", bool(timeAttackQuest)},
        {"progressRewards",
         progressRewards.size() == 3 &&
             std::all_of(progressRewards.begin(), progressRewards.end(),
                         [](const engine::Ref<engine::SceneObject>& m) { return bool(m); })},
        {"floatMoneyTemplate", bool(floatMoneyTemplate)},
        {"floatMoneyRoot", bool(floatMoneyRoot)},
        {"floatMoneyDest", bool(floatMoneyDest)},
        {"floatGemTemplate", bool(floatGemTemplate)},
        {"floatGemRoot", bool(floatGemRoot)},
        {"floatGemDest", bool(floatGemDest)},
        {"vipCrystalBtn", bool(vipCrystalBtn)},
    };
    for (const auto& [name, present] : needed)
        if (!present) engine::log::Warn("UiManager: the HUD has no {}; what needs it is skipped", name);
}

void UiManager::LateUpdate() {
    PlacePackageIndicator();
}

// ---- panels ---------------------------------------------------------------------------------

void UiManager::SetInGameUiVisible(bool isVisible) {
    if (Ui::AppearUi* bar = buildProgress.get()) bar->SetVisible(isVisible);
    SetObjectActive(packageStatus.get(), isVisible);
    if (Ui::AppearUi* panel = inGame.get()) panel->SetVisible(isVisible);
    // Changing the train only makes sense while a station is being built.
    const Game* game = Game::Instance;
    SetObjectActive(changeTrainBtn.get(), isVisible && game && game->state == Game::State::Building);
}

void UiManager::SetStopButtonVisible(bool isVisible) {
    engine::ui::Button* button = stopBtn.get();
    if (!button) return;
    // A HideSeekButton decides for itself when to appear, so it is only told whether it may and
    // asked to try. A plain button is switched directly.
    if (auto* hideSeek = button->sceneObject().GetComponent<Ui::HideSeekButton>()) {
        hideSeek->lockedVisible = isVisible;
        hideSeek->TryAppear();
    } else {
        button->sceneObject().SetActive(isVisible);
    }
}

void UiManager::LoadUpgrades() {
    if (Ui::InGameUpgradeUi* panel = inGameUpgrades.get()) panel->LoadUpgrades();
    // This order matters. The popup check may set the flags in the save record that LockIndex
    // reads, and the tab control needs its new `lockIndex` before UpdateTab refreshes the locks.
    // Done the other way round, a tab unlocked just now would stay locked until the next refresh.
    TryShowWagonUnlockPopup();
    if (Ui::LockTabControl* tabs = inGameUpgradeTab.get()) tabs->lockIndex = LockIndex();
    UpdateUpgradeWagon();
    UpdateTab();
    UpdateProgRewardIcon();
}

void UiManager::TryShowWagonUnlockPopup() {
    SaveState& save = SaveState::Instance();
    // The flag is set even when the HUD has no popup, because LockIndex unlocks the tab by this
    // flag and not by the level. It also keeps the popup to one showing per save record. A save
    // that is past both levels with neither flag set opens both popups in this one call.
    if (save.level >= UpgradeManager::LabAppearLevel && !save.labUnlockPopupShown) {
        save.labUnlockPopupShown = true;
        if (Ui::Popup* popup = labUnlock.get()) popup->Show();
        PlaySfx(SFX::Unlock, true);
    }
    if (save.level >= UpgradeManager::WorkshopAppearLevel && !save.workshopUnlockPopupShown) {
        save.workshopUnlockPopupShown = true;
        if (Ui::Popup* popup = workshopUnlock.get()) popup->Show();
        PlaySfx(SFX::Unlock, true);
    }
}

// Gives 1 until the lab popup has been shown, 2 after that and 3 once the workshop popup has been
// shown too. The lab is checked first, so a workshop flag without the lab flag still gives 1.
int32_t UiManager::LockIndex() {
    const SaveState& save = SaveState::Instance();
    if (!save.labUnlockPopupShown) return 1;
    return save.workshopUnlockPopupShown ? 3 : 2;
}

// Tab 1 counts the levels left to the lab, tab 2 those left to the workshop, and other tabs give
// -1. If LabAppearLevel were 10, level 7 would give 3 for tab 1. Past the threshold the result
// turns negative, as it is not clamped.
int32_t UiManager::MissingLevels(int32_t selected, int32_t level) {
    if (selected == 1) return UpgradeManager::LabAppearLevel - level;
    if (selected == 2) return UpgradeManager::WorkshopAppearLevel - level;
    return -1;
}

void UiManager::UpdateUpgradeWagon() {
    const Game* game = Game::Instance;
    const WorldTransformHolder* holder = game ? game->TransformHolder.get() : nullptr;
    // Without a game or its holder, the wagons stay as they are.
    if (!holder) return;
    // The workshop wagon shows with the lab tab, the lab wagon with the workshop tab.
    const int32_t lockIndex = LockIndex();
    if (engine::SceneObject* o = holder->WorkshopObject.get()) o->SetActive(lockIndex > 1);
    if (engine::SceneObject* o = holder->LabObject.get()) o->SetActive(lockIndex > 2);
}

// Tab 0 stands in when the HUD has no tab control; MissingLevels then yields -1.
int32_t UiManager::SelectedTab() const {
    const Ui::LockTabControl* tabs = inGameUpgradeTab.get();
    return tabs ? tabs->currentSelected : 0;
}

void UiManager::UpdateTab() {
    if (Ui::LockTabControl* tabs = inGameUpgradeTab.get()) tabs->UpdateLocks();
    ShowNewTabTutorial();
    engine::ui::Text* label = inGameLockPageText.get();
    if (!label) return;
    // The text is rewritten for whichever tab is selected, including one that needs no level,
    // where the number put in is -1.
    Ui::FormatInto(label->text, lockPageFormat, {MissingLevels(SelectedTab(), SaveState::Instance().level)});
}

// Attaches the fix tutorial to the lab tab once per save record. It runs on each UpdateTab, so a
// condition that fails now is simply tried again at the next tab change or upgrade.
void UiManager::ShowNewTabTutorial() {
    SaveState& save = SaveState::Instance();
    Ui::FixTutorial* fix = fixTutorial.get();
    Ui::LockTabControl* tabs = inGameUpgradeTab.get();
    if (!fix || !tabs || save.tutorials.Get(TutorialKind::Fix) || LockIndex() < 2 || fix->IsAttached())
        return;
    // Once the lab's popup is read and the panel is on screen.
    const Ui::Popup* popup = labUnlock.get();
    const Ui::AppearUi* panel = inGame.get();
    if ((popup && popup->isOpen()) || !panel || !panel->sceneObject().activeInHierarchy()) return;
    // Index 1 is the lab's tab, the same numbering as in MissingLevels.
    if (tabs->buttons.size() < 2 || !tabs->buttons[1]) return;
    engine::ui::Button& labTab = *tabs->buttons[1];
    if (!labTab.sceneObject().activeInHierarchy()) return;
    // Marked as done only after the last check has passed; set any earlier, an early return would
    // use up the single showing.
    save.tutorials.Set(TutorialKind::Fix, true);
    fix->AttachTo(labTab);
}

void UiManager::UpdateProgRewardIcon() {
    const int32_t station = Game::Station();
    for (size_t m = 0; m < progressRewards.size(); ++m) {
        engine::SceneObject* o = progressRewards[m].get();
        // An inactive marker has been reached already and keeps its old icon until a later call
        // finds it active. The reward table holds three entries per station: marker 1 of station 2
        // reads entry 2 * 3 + 1 = 7.
        if (!o || !o->activeSelf()) continue;
        // An entry the table lacks is named once by the table and reads 0: no icon, no reward.
        if (auto* marker = o->GetComponent<Ui::ProgressRewardMarker>())
            marker->ActivateIcon(UpgradeManager::GetRewardOfProgress(station * 3 + static_cast<int32_t>(m)));
    }
}

// ---- build progress -------------------------------------------------------------------------

float UiManager::QuarterRatio(int32_t current, int32_t max) {
    // The integer division rounds `max` down to a multiple of 4, so that each quarter falls on a
    // whole count. With max 10 the divisor is 8: counts 2, 4 and 6 give 0.25, 0.5 and 0.75, and
    // count 10 gives 1.25, so the result may exceed 1.
    return static_cast<float>(current) / static_cast<float>(4 * (max / 4));
}

void UiManager::SetBuildProgress(int32_t current, int32_t max) {
    UpdateBuildProgress(current, max, /*grantQuarter=*/true);
}

// Draws the progress without granting anything, but still records the pair. A SetBuildProgress
// that follows with the same numbers therefore grants nothing either.
void UiManager::ShowBuildProgress(int32_t current, int32_t max) {
    UpdateBuildProgress(current, max, /*grantQuarter=*/false);
}

void UiManager::UpdateBuildProgress(int32_t current, int32_t max, bool grantQuarter) {
    // The bar uses the plain ratio and the rest of the method the quarter ratio: at 5 of 10 the
    // bar stands at 0.5 while `r` is 0.625.
    if (engine::ui::Slider* bar = buildProgressFill.get())
        bar->SetValue(max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f);
    if (engine::ui::Text* label = buildProgressText.get())
        Ui::FormatInto(label->text, buildProgressFormat, {current, max});
    const float r = QuarterRatio(current, max);
    // Reporting the same pair twice in a row must not pay the reward twice, so a grant needs a
    // change from the last pair.
    const bool reached = lastProgress_ != std::pair{current, max};
    lastProgress_ = {current, max};
    // The exact comparison works because a quarter count divided by four times the quarter gives
    // these values without rounding, as in 6 / 8 = 0.75. A mark counts only when a call reports
    // that very count.
    if (grantQuarter && reached && (r == 0.25f || r == 0.5f || r == 0.75f)) {
        engine::log::Info("progression: {0}%", r * 100.0f);
        if (Systems::SupporterManager* supporters = Systems::GameSupporters())
            supporters->AddProgReward(r);
        else
            engine::log::Warn("UiManager: no supporter manager; the reward at {0}% is not granted",
                              r * 100.0f);
        LoadUpgrades();
        // Has to come before UpdateProgRewardMarker, which hides the reached marker; the fading
        // copy is made only from a marker that is still on screen.
        DisappearProgRewardMarker(r);
    }
    UpdateProgRewardMarker(r);
    if (Ui::LevelUpButton* level = levelUpBtn.get()) level->SetFillAmount(r);
}

void UiManager::UpdateProgRewardMarker(float ratio) {
    // Counts the marks reached, and markers below that number are hidden: 0.5 gives 2, so markers
    // 0 and 1 go and marker 2 stays. The loop also switches markers back on, so a fresh build
    // starting at 0 shows all of them again.
    const size_t reached = ratio >= 0.75f ? 3 : ratio >= 0.5f ? 2 : ratio >= 0.25f ? 1 : 0;
    for (size_t i = 0; i < progressRewards.size(); ++i)
        if (engine::SceneObject* marker = progressRewards[i].get()) marker->SetActive(i >= reached);
}

void UiManager::DisappearProgRewardMarker(float ratio) {
    // Turns the mark into an index: 0.25 gives 0, 0.5 gives 1 and 0.75 gives 2. Other ratios may
    // fall outside the list and are rejected on the next line.
    const int index = static_cast<int>(ratio * 4.0f) - 1;
    if (index < 0 || index >= static_cast<int>(progressRewards.size())) return;
    engine::SceneObject* marker = progressRewards[static_cast<size_t>(index)].get();
    const engine::Template* fade = progressRewardFadeTemplate.get();
    if (!marker || !fade || !marker->activeInHierarchy()) return;
    // A copy of the marker fades out in its place while the real one is hidden.
    engine::InstantiateOptions options;
    options.parent = marker->parent();
    engine::SceneObject* copy = engine::Instantiate(world(), *fade, options);
    if (!copy) return;
    auto* from = marker->GetComponent<engine::ui::RectTransform>();
    if (auto* to = copy->GetComponent<engine::ui::RectTransform>(); from && to) {
        // Anchors and pivot go first because the size delta and the anchored position are measured
        // relative to them.
        to->SetAnchors(from->anchorMin(), from->anchorMax());
        to->SetPivot(from->pivot());
        to->SetSizeDelta(from->sizeDelta());
        to->SetAnchoredPosition(from->anchoredPosition());
    }
    // The copy shows what the marker promised.
    if (auto* shown = marker->GetComponent<Ui::ProgressRewardMarker>())
        if (auto* fading = copy->GetComponent<Ui::ProgressRewardMarker>())
            fading->ActivateIcon(shown->code());
    if (auto* appear = copy->GetComponent<Ui::AppearUi>()) {
        // The copy counts as already shown, so it goes straight to disappearing.
        appear->appeared = true;
        appear->Disappear();
    }
}

void UiManager::SetPackageStatus(int32_t current, int32_t max) {
    if (Ui::PackageStatus* status = packageStatus.get()) status->Set(current, max);
}

// Keeps the package indicator over the train's indicator point. LateUpdate calls it on each frame,
// so the projection is redone only when something it depends on has changed, and the result is
// kept in `indicatorAt_`.
void UiManager::PlacePackageIndicator() {
    const Game* game = Game::Instance;
    const Systems::WorkerManager* workers = game ? game->workers.get() : nullptr;
    const Systems::ICrewTrain* train = workers ? workers->train() : nullptr;
    Ui::PackageStatus* status = packageStatus.get();
    engine::ui::RectTransform* root = canvas.get();
    const engine::Camera* camera = engine::Camera::main(world());
    if (!train || !status || !root || !camera || !status->sceneObject().activeInHierarchy()) return;
    auto* indicator = status->sceneObject().GetComponent<engine::ui::RectTransform>();
    if (!indicator) return;
    // Whatever affects the projected place has to be copied in here; an input left out would leave
    // the indicator stale when only that value changes. The byte comparison below also sees
    // padding, so new fields must not introduce any.
    IndicatorInputs in;
    in.point = train->PackageIndicatorPoint();
    in.eye = camera->transform().position();
    const glm::quat turn = camera->transform().rotation();
    in.turn = {turn.w, turn.x, turn.y, turn.z};
    in.lens = {camera->orthographicSize, camera->fieldOfView, camera->nearClipPlane, camera->farClipPlane};
    in.orthographic = camera->orthographic ? 1.0f : 0.0f;
    in.aspect = camera->aspect();
    in.canvasSize = root->rect().size();
    in.size = indicator->rect().size();
    // Compared bit for bit: equal inputs project to the same place.
    if (!indicatorKnown_ || std::memcmp(&in, &indicatorInputs_, sizeof in) != 0) {
        indicatorAt_ = IndicatorPosition(camera->WorldToViewportPoint(in.point), in.canvasSize, in.size);
        indicatorInputs_ = in;
        indicatorKnown_ = true;
    }
    // Compared with the indicator's real position, not with the last result, so a move made
    // elsewhere is put right on the next frame.
    if (indicator->anchoredPosition() != indicatorAt_) indicator->SetAnchoredPosition(indicatorAt_);
}

// Viewport coordinates run from 0 to 1, while the anchored position is measured from the canvas
// centre. On a canvas 1000 wide, x = 0.75 becomes 250. An indicator 100 wide may go as far as 450
// from the centre, so x = 1.2, which gives 700, is held at 450 and stays wholly visible.
glm::vec2 UiManager::IndicatorPosition(glm::vec3 viewport, glm::vec2 canvasSize, glm::vec2 size) {
    const glm::vec2 at(viewport.x * canvasSize.x - canvasSize.x * 0.5f,
                       viewport.y * canvasSize.y - canvasSize.y * 0.5f);
    // An indicator larger than the canvas would make the limit negative and turn the clamp's
    // bounds around; zero keeps it centred instead.
    const glm::vec2 limit = glm::max((canvasSize - size) * 0.5f, glm::vec2(0.0f));
    return glm::clamp(at, -limit, limit);
}

// ---- purchases ------------------------------------------------------------------------------

bool UiManager::TryPurchase(Ui::UpgradeButton& btn) {
    // A button at its top level sells nothing, and nothing is deducted.
    if (btn.level >= btn.maxLevel) return false;
    SaveState& save = SaveState::Instance();
    // A reference into the save record, so the subtraction below changes the record itself.
    // `isGold` selects money; otherwise gems are spent.
    int64_t& wallet = btn.isGold ? save.money : save.gem;
    const int64_t price = btn.Price();
    // A negative price refuses the sale, since subtracting it would add to the wallet. A wallet
    // that exactly equals the price is enough and ends at 0.
    if (price < 0 || wallet < price) return false;
    // Spent straight from the record; the periodic save writes it.
    wallet -= price;
    return true;
}

bool UiManager::TryUpgrade(UpgradeKind kind, Ui::UpgradeButton& btn) {
    if (!TryPurchase(btn)) return false;
    SaveState& save = SaveState::Instance();
    const int32_t before = save.upgrades[kind];
    // The event carries the level before the rise, whereas the supporter events below carry the
    // value after it.
    Events::Upgrade(kind, before);
    save.upgrades.Set(kind, UpgradeManager::NextLevel(before));
    ApplyUpgrades();
    return true;
}

bool UiManager::TryUpgrade(InGameUpgradeKind kind, Ui::UpgradeButton& btn) {
    if (!TryPurchase(btn)) return false;
    SaveState& save = SaveState::Instance();
    const int32_t before = save.inGameUpgrades[kind];
    Events::InGameUpgrade(kind, before);
    save.inGameUpgrades.Set(kind, UpgradeManager::NextLevel(before));
    // Worker speed is the one kind that also calls BoostArea. Without a game or worker manager
    // that call is skipped, but the level still rises.
    if (kind == InGameUpgradeKind::WorkerSpeed)
        if (Game* game = Game::Instance)
            if (Systems::WorkerManager* workers = game->workers.get()) workers->BoostArea(1.0f);
    ApplyUpgrades();
    return true;
}

// For supporters this overload buys one more of the kind; TryUpgradeSup raises the level of that
// kind instead.
bool UiManager::TryUpgrade(SupporterKind kind, Ui::UpgradeButton& btn) {
    if (!TryPurchase(btn)) return false;
    AddSupporter(kind);
    return true;
}

// Changes `supportersUpgrade` and leaves the count alone, so unlike AddSupporter it plays no
// new-supporter sound.
bool UiManager::TryUpgradeSup(SupporterKind kind, Ui::UpgradeButton& btn) {
    if (!TryPurchase(btn)) return false;
    SaveState& save = SaveState::Instance();
    const int32_t level = UpgradeManager::NextLevel(save.supportersUpgrade[kind]);
    save.supportersUpgrade.Set(kind, level);
    Events::InGameSupporter(kind, level);
    ApplyUpgrades();
    return true;
}

// Takes no payment, so a caller that sells a supporter must charge first, as TryUpgrade does. The
// count goes through the same NextLevel step as the levels.
void UiManager::AddSupporter(SupporterKind kind) {
    SaveState& save = SaveState::Instance();
    const int32_t count = UpgradeManager::NextLevel(save.supportersCount[kind]);
    save.supportersCount.Set(kind, count);
    Events::InGameSupporter(kind, count);
    ApplyUpgrades();
    NewSupportSFX(kind);
}

void UiManager::NewSupportSFX(SupporterKind kind) {
    // A kind other than the drone and the dog gets the third sound. The throttle is off here,
    // while the unlock sounds pass true.
    PlaySfx(kind == SupporterKind::MedivacDrone ? SFX::Support_drone1
            : kind == SupporterKind::WorkerDog  ? SFX::Support_dog1
                                                : SFX::Support_magaphone,
            false);
}

void UiManager::ApplyUpgrades() {
    // The game re-applies the levels to the world and refreshes this HUD's panel from there.
    if (Game* game = Game::Instance)
        game->LoadUpgrades();
    else
        LoadUpgrades();
}

// ---- flying rewards -------------------------------------------------------------------------

void UiManager::SpawnMoney(const glm::vec3& worldPosition, int64_t amount) {
    // With no main camera the coin starts at screen position (0, 0), and the amount still goes
    // through the normal launch.
    const engine::Camera* camera = engine::Camera::main(world());
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : glm::vec3(0.0f);
    SpawnMoneyAtScreen(glm::vec2(screen), amount);
}

void UiManager::SpawnGem(const glm::vec3& worldPosition, int64_t amount) {
    const engine::Camera* camera = engine::Camera::main(world());
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : glm::vec3(0.0f);
    SpawnGemAtScreen(glm::vec2(screen), amount);
}

// With a caller's own `root`, the coin is created anew and no pool is passed, because the pooled
// coins belong to the HUD's layer. The amount is paid here only when the launch fails; a launched
// coin carries it, and paying both would count it twice.
void UiManager::SpawnMoneyAtScreen(glm::vec2 screen, int64_t amount, engine::SceneObject* dest,
                                   engine::ui::RectTransform* root) {
    // No coin to fly (the HUD lacks it, already reported): the money is not lost for that.
    if (!Launch<Ui::FloatingMoney>(floatMoneyTemplate, root ? root : floatMoneyRoot.get(),
                                   dest ? dest : ObjectOf(floatMoneyDest), screen, amount,
                                   root ? nullptr : &moneyPool_))
        Manager::MoneyIncome(amount);
}

// Follows the same path as the money, with the gem's own template, layer and pool.
void UiManager::SpawnGemAtScreen(glm::vec2 screen, int64_t amount, engine::SceneObject* dest,
                                 engine::ui::RectTransform* root) {
    if (!Launch<Ui::FloatingGem>(floatGemTemplate, root ? root : floatGemRoot.get(),
                                 dest ? dest : ObjectOf(floatGemDest), screen, amount,
                                 root ? nullptr : &gemPool_))
        Manager::GemIncome(amount);
}

// Sends one reward flying, taken from `pool` when there is one to reuse and built from the
// template otherwise. False means that nothing was launched and the caller still owes the amount.
// A null `pool` means the reward is not reused.
template <class Reward>
bool UiManager::Launch(const engine::TemplateRef& tmpl, engine::ui::RectTransform* parent,
                       engine::SceneObject* dest, glm::vec2 screen, int64_t amount,
                       engine::Ref<engine::ObjectPool>* pool) {
    const engine::Template* t = tmpl.get();
    if (!t || !parent) return false;
    // Rewards flying to the HUD's own layer come back to a pool of their kind on arrival: a
    // build pays a coin for every block, and one kept coin serves the whole of it.
    if (pool && !*pool) pool->Reset(&sceneObject().AddComponent<engine::ObjectPool>());
    engine::ObjectPool* kept = pool ? pool->get() : nullptr;
    Reward* reward = nullptr;
    // A pooled object has flown before, so Rearm readies it for another flight. If the pool yields
    // nothing usable, `reward` stays null and the template is used.
    if (engine::SceneObject* o = kept ? kept->Take(parent->sceneObject()) : nullptr) {
        reward = o->GetComponent<Reward>();
        if (reward) reward->Rearm();
    }
    if (!reward) {
        engine::InstantiateOptions options;
        options.parent = &parent->sceneObject();
        engine::SceneObject* o = engine::Instantiate(world(), *t, options);
        reward = o ? o->GetComponent<Reward>() : nullptr;
        if (!reward) {
            // A template without the Reward component would leave a dead object on the HUD, so it
            // is destroyed before reporting failure.
            if (o) world().Destroy(o);
            return false;
        }
    }
    // Set on every launch, with null for a reward that has no pool to return to.
    reward->ReturnTo(kept);
    reward->SetScreenPosition(screen);
    reward->dest.Reset(dest);
    reward->amount = amount;
    // Comes last, once the start, target and amount of the flight are in place.
    reward->Play();
    return true;
}

// ---- popups and the rest --------------------------------------------------------------------

void UiManager::ShowRateUsPopup() {
    if (Ui::Popup* popup = RateUsPopup.get()) popup->Show();
}

void UiManager::ShowAppearUi(Ui::Popup& popup) {
    popup.Show();
}

void UiManager::HideAppearUi(Ui::Popup& popup) {
    popup.Hide();
}

// Only ever shows the button; TryGetVipCrystal hides it after a claim.
void UiManager::CheckVipCrystal() {
    if (SaveState::Instance().CanGetVipCrystal())
        if (engine::SceneObject* button = vipCrystalBtn.get()) button->SetActive(true);
}

void UiManager::TryGetVipCrystal() {
    SaveState& save = SaveState::Instance();
    // Checked again at the click, because the button's being visible does not prove that a crystal
    // is still due.
    if (!save.CanGetVipCrystal()) return;
    // The claim time and the 1000 gems are both in place before SaveInstance, so one save holds
    // the two together. An ordinary purchase waits for the periodic save instead.
    save.UpdateVipCrystalLastGetTime();
    Manager::GemIncome(1000);
    SaveState::SaveInstance();
    ApplyUpgrades();
    if (engine::SceneObject* button = vipCrystalBtn.get()) button->SetActive(false);
}

void UiManager::TryRestoreUpgrades() {}

int UiManager::DpToPixel(float dp) const {
    // 160 dpi is the density at which one dp equals one pixel. At 320 dpi the factor is 2, so 10
    // dp give 20 pixels; the cast drops fractions, so 5 dp at 240 dpi give 7, not 7.5.
    const float factor = world().services().screen().dpi() / 160.0f;
    engine::log::Info("Caculate DpToPixel factor:{0} pixel:{1}", factor, factor * dp);
    return static_cast<int>(factor * dp);
}

void UiManager::SetSafeRectOffset(float topBottom, float leftRight) {
    // The order is swapped on purpose: the offset's x is the left and right margin, its y the top
    // and bottom one.
    Ui::CanvasSafeArea::SetOffset({leftRight, topBottom});
}

}  // namespace Tollerby
