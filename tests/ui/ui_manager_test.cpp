/*
 * Drives the HUD manager through its public calls and checks what comes out: active flags, texts,
 * log lines and the balances in the save. UiManagerTest adds a bare manager to the fixture's
 * canvas and each test hangs on it the parts it needs, while the coin tests load the authored HUD.
 * The save is the shared state: a test writes it, calls the manager and reads it back. Naming
 * unset fields and capping the saved boost happen as the HUD starts in the first frame, so parts
 * that matter there must be set before it.
 */
#include "ui/ui_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "building/crew_links.hpp"
#include "economy/save_state.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/rv_boost_popup.hpp"
#include "ui/appear_ui.hpp"
#include "ui/floating_ui.hpp"
#include "ui/hud_fixture.hpp"
#include "ui/package_status.hpp"
#include "ui/popup.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby {
namespace {

// A popup that notes the order in which popups were shown.
class RecordingPopup : public Ui::Popup {
public:
    // Not owned: it points into the fixture, and null leaves the popup unrecorded.
    std::vector<std::string>* shown = nullptr;
    void Show() override {
        // The name is noted before the base Show runs, so the list keeps the order of the calls
        // even if showing one popup opened another.
        if (shown) shown->push_back(sceneObject().name());
        Ui::Popup::Show();
    }
};

class UiManagerTest : public testing::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The manager does its start-up checks only when a frame passes, so tests can still fill
        // its fields after this.
        ui = &canvasObject->AddComponent<UiManager>();
        ui->canvas.Reset(canvasRect);
    }

    // Three markers on a progress bar.
    void AddMarkers() {
        for (int i = 0; i < 3; ++i) ui->progressRewards.emplace_back(&AddUi("Marker" + std::to_string(i)));
    }
    // One character for each marker in list order, so "001" means that the quarter and the half
    // are reached and three quarters is not.
    std::string MarkersShown() const {
        std::string s;
        for (const auto& m : ui->progressRewards) s += m->activeSelf() ? '1' : '0';
        return s;
    }
    RecordingPopup& AddPopup(const std::string& name) {
        auto& p = AddUi(name).AddComponent<RecordingPopup>();
        p.shown = &shownPopups;
        p.sceneObject().SetActive(false);
        return p;
    }

    UiManager* ui = nullptr;
    std::vector<std::string> shownPopups;
};

// ---- build progress ---------------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    int32_t max;
    std::vector<int32_t> reports;
    size_t quarterLines;       // "progression" lines logged
    const char* markersAtEnd;  // 1 shown, 0 hidden
};

class BuildProgressTest : public UiManagerTest, public ::testing::WithParamInterface<ProgressCase> {};

// The ratio is the count over max rounded down to a multiple of four: 5 of 10 gives 5 / 8 = 0.625,
// which hides the first two markers. A marker hides once the ratio has reached it, but a line is
// logged only when a count hits 0.25, 0.5 or 0.75 exactly.
TEST_P(BuildProgressTest, QuarterPointsFireOnlyWhenACountLandsOnThem) {
    const ProgressCase& c = GetParam();
    AddMarkers();
    engine::log::Capture log;
    for (int32_t n : c.reports) ui->SetBuildProgress(n, c.max);
    EXPECT_EQ(log.Matching("progression: ").size(), c.quarterLines);
    EXPECT_EQ(MarkersShown(), c.markersAtEnd);
}

// With a max of 3 the rounded divisor is 0: no blocks give 0 / 0, which is not a number and hides
// nothing, while one block gives infinity, which hides all three. With 20, the counts 3 and 7 step
// over 5, so 7 / 20 = 0.35 hides the first marker without a line.
INSTANTIATE_TEST_SUITE_P(
    Stations, BuildProgressTest,
    ::testing::Values(
        // max 10: the quarter ratio uses 8, so 2, 4 and 6 blocks fire; at 10, r = 1.25.
        ProgressCase{"TenBlocksOneByOne", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, "000"},
        ProgressCase{"TenBlocksHalfway", 10, {0, 1, 2, 3, 4, 5}, 2, "001"},
        ProgressCase{"FewerThanFourBlocksHaveNoQuarter", 3, {0, 1, 2, 3}, 0, "000"},
        ProgressCase{"NothingBuiltShowsEveryMarker", 3, {0}, 0, "111"},
        ProgressCase{"ASkipOverAQuarterPaysNothing", 20, {3, 7}, 0, "011"},
        ProgressCase{"ASkipOntoAQuarterPays", 20, {3, 10}, 1, "001"},
        // A tap that finds no block left reports the count again: the quarter was granted.
        ProgressCase{"TheSameCountTwiceFiresOnce", 20, {5, 5}, 1, "011"},
        ProgressCase{"EveryQuarterOnceWhenCountsRepeat", 20, {5, 5, 6, 10, 10, 15, 15, 20}, 3, "000"}),
    [](const ::testing::TestParamInfo<ProgressCase>& p) { return std::string(p.param.name); });

TEST_F(UiManagerTest, TheBarAndTextFollowTheCount) {
    auto& fill = AddUi("Fill").AddComponent<engine::ui::Slider>();
    auto& text = AddUi("Text").AddComponent<engine::ui::Text>();
    ui->buildProgressFill.Reset(&fill);
    ui->buildProgressText.Reset(&text);
    ui->buildProgressFormat = "{0} of {1}";
    ui->SetBuildProgress(3, 12);
    EXPECT_FLOAT_EQ(fill.value(), 0.25f);
    EXPECT_EQ(text.text, "3 of 12");
    EXPECT_FLOAT_EQ(UiManager::QuarterRatio(2, 10), 0.25f);
    // 3 rounded down to a multiple of four is 0, so the division has no finite result and cannot
    // equal a quarter.
    EXPECT_FALSE(std::isfinite(UiManager::QuarterRatio(2, 3)));
}

// Where a build stands as it opens (a resumed one on a quarter): reached, not granted.
TEST_F(UiManagerTest, ShownProgressOnAQuarterHidesItsMarkerAndGrantsNothing) {
    AddMarkers();
    auto& fill = AddUi("Fill").AddComponent<engine::ui::Slider>();
    ui->buildProgressFill.Reset(&fill);
    engine::log::Capture log;
    ui->ShowBuildProgress(10, 20);
    EXPECT_FLOAT_EQ(fill.value(), 0.5f);
    EXPECT_EQ(MarkersShown(), "001");
    EXPECT_TRUE(log.Matching("progression: ").empty());
    // 15 / 20 is 0.75: the earlier ShowBuildProgress call does not stop later quarters from being
    // granted.
    ui->SetBuildProgress(15, 20);
    EXPECT_EQ(log.Matching("progression: ").size(), 1u) << "the next quarter reached is granted";
    EXPECT_EQ(MarkersShown(), "000");
}

// ---- wagon unlocks and tabs ---------------------------------------------------------------------

struct UnlockCase {
    const char* name;
    int32_t level;
    bool labShownBefore, workshopShownBefore;
    std::vector<std::string> opened;
    // Index of the first locked tab; 3 means that all three are open.
    int32_t lockIndex;
};

class WagonUnlockTest : public UiManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(WagonUnlockTest, EachPopupOpensOnceAtItsLevel) {
    const UnlockCase& c = GetParam();
    ui->labUnlock.Reset(&AddPopup("Lab"));
    ui->workshopUnlock.Reset(&AddPopup("Workshop"));
    save->level = c.level;
    save->labUnlockPopupShown = c.labShownBefore;
    save->workshopUnlockPopupShown = c.workshopShownBefore;
    // A popup opens when its level is reached and its flag in the save is still false, so a save
    // at level 6 with both flags false opens both, the lab first.
    ui->LoadUpgrades();
    EXPECT_EQ(shownPopups, c.opened);
    EXPECT_EQ(UiManager::LockIndex(), c.lockIndex);
    shownPopups.clear();
    ui->LoadUpgrades();
    EXPECT_TRUE(shownPopups.empty()) << "never twice";
}

// The lab opens from level 1 and the workshop from level 4; the row at level 6 shows that these
// are thresholds, not exact matches.
INSTANTIATE_TEST_SUITE_P(
    Levels, WagonUnlockTest,
    ::testing::Values(UnlockCase{"LevelZero", 0, false, false, {}, 1},
                      UnlockCase{"LevelOneOpensTheLab", 1, false, false, {"Lab"}, 2},
                      UnlockCase{"LevelFourOpensTheWorkshop", 4, true, false, {"Workshop"}, 3},
                      UnlockCase{
                          "AnOldSaveAtFourOpensBothLabFirst", 6, false, false, {"Lab", "Workshop"}, 3}),
    [](const ::testing::TestParamInfo<UnlockCase>& p) { return std::string(p.param.name); });

// The result is the tab's opening level minus the current one, so the workshop at level 1 gives 4
// - 1 = 3.
TEST_F(UiManagerTest, TheLockPageCountsTheLevelsStillMissing) {
    EXPECT_EQ(UiManager::MissingLevels(1, 0), 1) << "lab tab at level 0";
    EXPECT_EQ(UiManager::MissingLevels(2, 1), 3) << "workshop tab at level 1";
    EXPECT_EQ(UiManager::MissingLevels(0, 7), -1) << "the first tab is always open";
    auto& text = AddUi("LockText").AddComponent<engine::ui::Text>();
    ui->inGameLockPageText.Reset(&text);
    ui->lockPageFormat = "{0} more levels";
    // No tab has been chosen here, and the text shows the first tab's figure of -1.
    ui->UpdateTab();
    EXPECT_EQ(text.text, "-1 more levels");
}

// ---- visibility ---------------------------------------------------------------------------------

TEST_F(UiManagerTest, TheChangeTrainButtonShowsOnlyWhileBuilding) {
    auto& change = AddUi("ChangeTrain").AddComponent<engine::ui::Button>();
    ui->changeTrainBtn.Reset(&change);
    using S = Game::State;
    // Each state is tried with the HUD shown and hidden, since the button needs both the Building
    // state and a visible HUD.
    for (S state : {S::Running, S::Braking, S::Building, S::Leaving}) {
        Game::Instance->state = state;
        ui->SetInGameUiVisible(true);
        EXPECT_EQ(change.sceneObject().activeSelf(), state == S::Building) << static_cast<int>(state);
        ui->SetInGameUiVisible(false);
        EXPECT_FALSE(change.sceneObject().activeSelf());
    }
}

TEST_F(UiManagerTest, TheStopButtonWithoutHideSeekIsSwitchedPlainly) {
    auto& stop = AddUi("Stop").AddComponent<engine::ui::Button>();
    ui->stopBtn.Reset(&stop);
    ui->SetStopButtonVisible(false);
    EXPECT_FALSE(stop.sceneObject().activeSelf());
    ui->SetStopButtonVisible(true);
    EXPECT_TRUE(stop.sceneObject().activeSelf());
}

// ---- purchases ----------------------------------------------------------------------------------

struct PurchaseCase {
    const char* name;
    bool isGold;
    int32_t level, maxLevel;
    int64_t price, wallet;
    bool bought;
    int64_t walletAfter;
};

class PurchaseTest : public UiManagerTest, public ::testing::WithParamInterface<PurchaseCase> {};

// isGold picks the wallet: money when true, gems when false. The other one is given 77, so a
// purchase that touched it would show.
TEST_P(PurchaseTest, APurchaseSpendsTheRightWalletOrChangesNothing) {
    const PurchaseCase& c = GetParam();
    auto& button = AddUi("Buy").AddComponent<Ui::UpgradeButton>();
    button.isGold = c.isGold;
    button.level = c.level;
    button.maxLevel = c.maxLevel;
    button.SetPrice(c.price);
    (c.isGold ? save->money : save->gem) = c.wallet;
    (c.isGold ? save->gem : save->money) = 77;
    EXPECT_EQ(ui->TryUpgrade(InGameUpgradeKind::WorkerCount, button), c.bought);
    EXPECT_EQ(c.isGold ? save->money : save->gem, c.walletAfter);
    EXPECT_EQ(c.isGold ? save->gem : save->money, 77) << "the other wallet is untouched";
    EXPECT_EQ(save->inGameUpgrades[InGameUpgradeKind::WorkerCount], c.bought ? 1 : 0);
}

// Level 3 of 3 and a maximum of -1 both refuse with money to spare. A price of -10 would pass a
// plain check against a wallet of 5 and raise it to 15, so it has to be refused for its sign.
INSTANTIATE_TEST_SUITE_P(
    Wallets, PurchaseTest,
    ::testing::Values(PurchaseCase{"ExactWalletLeavesZero", true, 0, 3, 500, 500, true, 0},
                      PurchaseCase{"OneShort", true, 0, 3, 500, 499, false, 499},
                      PurchaseCase{"PaidInCrystals", false, 0, 3, 40, 100, true, 60},
                      PurchaseCase{"Maxed", true, 3, 3, 10, 1000, false, 1000},
                      PurchaseCase{"Locked", true, 0, -1, 10, 1000, false, 1000},
                      PurchaseCase{"NegativePriceRefused", true, 0, 3, -10, 5, false, 5}),
    [](const ::testing::TestParamInfo<PurchaseCase>& p) { return std::string(p.param.name); });

TEST_F(UiManagerTest, EveryPurchasePathRaisesItsOwnLevel) {
    auto& button = AddUi("Buy").AddComponent<Ui::UpgradeButton>();
    button.maxLevel = 10;
    button.SetPrice(1);
    save->money = 100;
    EXPECT_TRUE(ui->TryUpgrade(UpgradeKind::UnitIncome, button));
    // For a supporter, TryUpgrade buys one more of it and TryUpgradeSup raises its upgrade level;
    // the two write different tables in the save.
    EXPECT_TRUE(ui->TryUpgrade(SupporterKind::WorkerDog, button));
    EXPECT_TRUE(ui->TryUpgradeSup(SupporterKind::MedivacDrone, button));
    ui->AddSupporter(SupporterKind::WorkerDog);
    EXPECT_EQ(save->upgrades[UpgradeKind::UnitIncome], 1);
    EXPECT_EQ(save->supportersCount[SupporterKind::WorkerDog], 2);
    EXPECT_EQ(save->supportersUpgrade[SupporterKind::MedivacDrone], 1);
    EXPECT_EQ(save->money, 97) << "the free supporter costs nothing";
}

// ---- the package indicator ----------------------------------------------------------------------

struct IndicatorCase {
    const char* name;
    glm::vec3 viewport;
    glm::vec2 expected;
};

class IndicatorTest : public ::testing::TestWithParam<IndicatorCase> {};

// The offset from the canvas centre is (viewport - 0.5) times the canvas size, clamped so that the
// 200 x 100 indicator stays whole: at most 640 - 100 = 540 sideways and 360 - 50 = 310 up or down.
// OffTheRight gives 1.3 * 1280 = 1664, cut to 540.
TEST_P(IndicatorTest, FollowsTheTrainAndStaysInsideTheCanvas) {
    const IndicatorCase& c = GetParam();
    const glm::vec2 at = UiManager::IndicatorPosition(c.viewport, {1280.0f, 720.0f}, {200.0f, 100.0f});
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Pivots, IndicatorTest,
    ::testing::Values(IndicatorCase{"Centre", {0.5f, 0.5f, 10.0f}, {0.0f, 0.0f}},
                      IndicatorCase{"Inside", {0.75f, 0.25f, 10.0f}, {320.0f, -180.0f}},
                      IndicatorCase{"OffTheRight", {1.8f, 0.5f, 10.0f}, {540.0f, 0.0f}},
                      IndicatorCase{"OffTheBottomLeft", {-2.0f, -0.3f, 10.0f}, {-540.0f, -310.0f}}),
    [](const ::testing::TestParamInfo<IndicatorCase>& p) { return std::string(p.param.name); });

// ---- a HUD missing its parts --------------------------------------------------------------------

TEST_F(UiManagerTest, AMissingFieldIsNamedOnceAndWhatNeedsItIsSkipped) {
    engine::log::Capture log;
    // The first frame names each unset field and the second must add nothing.
    Frames(2);
    EXPECT_EQ(log.Matching("the HUD has no floatMoneyTemplate").size(), 1u);
    EXPECT_EQ(log.Matching("the HUD has no buildProgressFill").size(), 1u);
    EXPECT_EQ(Game::Instance->ui.get(), ui);
    // The parts these calls would change are unset; the calls must return without a crash and
    // without another such log line.
    ui->SetBuildProgress(2, 8);
    ui->SetPackageStatus(1, 5);
    ui->SetInGameUiVisible(true);
    ui->SetStopButtonVisible(true);
    ui->ShowRateUsPopup();
    ui->LoadUpgrades();
    // Without a coin to fly the money still arrives.
    ui->SpawnMoney({1.0f, 2.0f, 3.0f}, 40);
    ui->SpawnGemAtScreen({10.0f, 10.0f}, 3);
    EXPECT_EQ(save->money, 40);
    EXPECT_EQ(save->gem, 3);
    Frames(2);
    // Counted after all the calls and two more frames, so a line repeated by one of them would
    // push the total past 20.
    EXPECT_EQ(log.Matching("the HUD has no").size(), 20u) << "every field but the canvas, at the start only";
}

TEST_F(UiManagerTest, TheVipGiftPaysOnceADay) {
    auto& gift = AddUi("Vip");
    gift.SetActive(false);
    ui->vipCrystalBtn.Reset(&gift);
    save->InitVipCrystalLastGetTime();
    ui->CheckVipCrystal();
    ASSERT_TRUE(gift.activeSelf());
    ui->TryGetVipCrystal();
    // The second call follows at once: the gift is already taken, so the total stays 1000 and does
    // not become 2000.
    ui->TryGetVipCrystal();
    EXPECT_EQ(save->gem, 1000);
    EXPECT_FALSE(gift.activeSelf());
}

// ---- flying rewards -----------------------------------------------------------------------------

// The HUD as authored: its coin, its flying layer and its money counter.
class HudCoinsTest : public testing::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        const engine::Template* t = world->resources().LoadTemplate("Ui/Hud");
        ASSERT_NE(t, nullptr);
        engine::SceneObject* root = engine::Instantiate(*world, *t);
        ASSERT_NE(root, nullptr);
        hud = root->GetComponent<UiManager>();
        Frames(1);
        flying = &hud->floatMoneyRoot->sceneObject();
    }

    struct Flight {
        engine::SceneObject* coin = nullptr;
        std::vector<glm::vec2> drawnAt;  // where the coin is when each frame is drawn
        int paidInFrame = -1;
    };
    // One coin of 25 from `from`, with the random stream seeded alike each time, until it is paid
    // and a frame more. `ownLayer` names the flying layer as a root of its own, which the HUD
    // does not keep coins for: that coin is built and destroyed.
    Flight Fly(glm::vec2 from, bool ownLayer) {
        world->random().Seed(77);
        const int64_t before = save->money;
        hud->SpawnMoneyAtScreen(from, 25, nullptr, ownLayer ? hud->floatMoneyRoot.get() : nullptr);
        Flight f;
        // A new coin is the last child of the layer, so it has to be picked up before a frame can
        // change the children.
        f.coin = flying->child(flying->childCount() - 1);
        // The Ref tests false once the coin is destroyed. The hook needs that, because an ownLayer
        // coin is gone after its landing while the hook still runs.
        const engine::Ref<engine::SceneObject> coin(f.coin);
        const int hook = world->AddFrameHook(engine::FramePhase::Render, [&](engine::World&) {
            if (coin && coin->activeInHierarchy())
                f.drawnAt.push_back(glm::vec2(coin->transform().position()));
        });
        // The wait is bounded at 600 frames; a coin that never pays leaves paidInFrame at -1.
        for (int i = 1; i <= 600 && f.paidInFrame < 0; ++i) {
            Frames(1);
            if (save->money != before) f.paidInFrame = i;
        }
        // A landed coin leaves the layer in this extra frame, and the callers check the layer
        // right after.
        Frames(1);
        // The hook holds references to f and coin, so it has to go before they leave scope.
        world->RemoveFrameHook(hook);
        EXPECT_EQ(save->money, before + 25);
        return f;
    }

    UiManager* hud = nullptr;
    engine::SceneObject* flying = nullptr;
};

// The flight called made is the yardstick, by a coin that is built and destroyed. The coin of
// first is kept after landing and again reuses it; both must match made in landing frame and in
// every drawn position, so nothing left over from an earlier flight may change the path or the
// payment.
TEST_F(HudCoinsTest, ACoinBackFromThePoolFliesIsDrawnAndPaysAsANewOneDoes) {
    const glm::vec2 from(300.0f, 200.0f);
    const Flight made = Fly(from, true);
    ASSERT_GT(made.paidInFrame, 1);
    EXPECT_EQ(made.drawnAt.size(), size_t(made.paidInFrame)) << "drawn up to its landing frame";
    EXPECT_EQ(flying->childCount(), 0u) << "the layer is empty again";

    const Flight first = Fly(from, false);
    EXPECT_EQ(flying->childCount(), 0u) << "kept elsewhere after its landing frame";
    EXPECT_FALSE(first.coin->activeInHierarchy());
    const Flight again = Fly(from, false);
    EXPECT_EQ(again.coin, first.coin) << "the kept coin flew again";
    for (const Flight* f : {&first, &again}) {
        EXPECT_EQ(f->paidInFrame, made.paidInFrame);
        EXPECT_EQ(f->drawnAt, made.drawnAt) << "the same path, to the bit";
    }
}

TEST_F(HudCoinsTest, ACoinTakenAgainWhileOthersFlyDrawsOnTopOfThemAsANewOneWould) {
    world->random().Seed(5);
    std::vector<engine::SceneObject*> spawned;
    for (const glm::vec2 from : {glm::vec2(300, 200), glm::vec2(1200, 100), glm::vec2(1100, 150)}) {
        hud->SpawnMoneyAtScreen(from, 1);
        spawned.push_back(flying->child(flying->childCount() - 1));
    }
    const int64_t before = save->money;
    for (int i = 0; i < 600 && save->money == before; ++i) Frames(1);
    ASSERT_EQ(save->money, before + 1) << "one has landed, the others fly on";
    // The landed coin leaves the layer in the frame after it pays, and only then can the next
    // spawn take it.
    Frames(1);
    hud->SpawnMoneyAtScreen({640, 360}, 1);
    // Later children draw over earlier ones, so a reused coin must come back as the last child.
    engine::SceneObject* last = flying->child(flying->childCount() - 1);
    EXPECT_NE(std::find(spawned.begin(), spawned.end(), last), spawned.end()) << "a kept coin";
    EXPECT_LT(flying->childCount(), 4u) << "landed coins leave the layer";
    for (size_t i = 0; i < flying->childCount(); ++i) {
        EXPECT_TRUE(flying->child(i)->activeInHierarchy());
        EXPECT_FALSE(flying->child(i)->GetComponent<Ui::FloatingMoney>()->hasArrived())
            << "only coins in flight";
    }
    for (int i = 0; i < 700; ++i) Frames(1);
    // Three first coins and the reused one, at 1 each; the balance in before was read when none
    // had landed.
    EXPECT_EQ(save->money, before + 4) << "every coin paid once";
}

// ---- the saved income boost ----------------------------------------------------------------------

struct BoostHoldCase {
    const char* name;
    int32_t authoredCap;  // 0: the HUD has no boost popup
    int32_t savedLeft;    // seconds left in the saved record
    int32_t leftAfterStart;
};

class BoostHoldTest : public UiManagerTest, public ::testing::WithParamInterface<BoostHoldCase> {};

// The saved record is read before the HUD; the HUD holds its boost within the popup's cap.
TEST_P(BoostHoldTest, TheSavedBoostIsHeldWithinThePopupsCapAtStart) {
    const BoostHoldCase& c = GetParam();
    // In seconds, while the clock takes milliseconds. Even with the largest savedLeft, 20000, the
    // sum fits the 32-bit rvBoostEndTime.
    constexpr int64_t kNow = 1'767'225'600;
    world->SetClock(std::make_shared<engine::ManualWallClock>(kNow * 1000));
    save->rvBoostEndTime = static_cast<int32_t>(kNow) + c.savedLeft;
    if (c.authoredCap > 0) {
        engine::SceneObject& o = AddUi("RvBoostPopup");
        o.SetActive(false);  // a closed popup starts nothing of its own
        auto& popup = o.AddComponent<Rvs::Ui::RvBoostPopup>();
        popup.maxAmount = c.authoredCap;
        ui->rvBoostPopup.Reset(&popup);
    }
    Frames(1);
    // What remains is the smaller of the saved time and the cap: 20000 s left under a cap of 10800
    // gives 10800.
    EXPECT_EQ(save->rvBoostEndTime - kNow, c.leftAfterStart);
}

// Without a popup 9000 is cut to the default cap of 7200. A record that ended 100 s ago is left as
// it is, not moved up to now.
INSTANTIATE_TEST_SUITE_P(Hud, BoostHoldTest,
                         ::testing::Values(BoostHoldCase{"WithinALongerAuthoredCap", 10800, 9000, 9000},
                                           BoostHoldCase{"BeyondALongerAuthoredCap", 10800, 20000, 10800},
                                           BoostHoldCase{"BeyondAShorterAuthoredCap", 3600, 7200, 3600},
                                           BoostHoldCase{"WithoutThePopupTheDefaultCap", 0, 9000, 7200},
                                           BoostHoldCase{"NoBoostStaysNone", 10800, -100, -100}),
                         [](const ::testing::TestParamInfo<BoostHoldCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace Tollerby
