// The upgrade panel: buttons refreshed from the saved levels and the catalogue, the tutorial's
// gates on the crew's speed and package buttons, supporters' count labels, and authored
// mistakes (an unknown kind, a price table too short) that must not create money.

#include "ui/in_game_upgrade_ui.hpp"

#include <gtest/gtest.h>

#include "ui/panel_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class InGameUpgradeUiTest : public testing::PanelFixture {};

// One saved tutorial level and which gates it opens: speed from level 1, package from level 2. The
// crew button is open in all three cases.
struct GateCase {
    const char* name;
    int32_t tutorialLevel;
    bool speedOpen, packageOpen;
};

class TutorialGates : public InGameUpgradeUiTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(TutorialGates, HoldBackTheSpeedAndPackageButtonsUntilTheirStep) {
    const GateCase& c = GetParam();
    // Ample money, so that a button which cannot be pressed is held back by its gate and not by
    // its price.
    save().money = 1'000'000;
    save().tutorialLevel = c.tutorialLevel;
    // The record already owns the steps before its level, as a played game would.
    if (c.tutorialLevel >= 1) save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 1);
    if (c.tutorialLevel >= 2) save().inGameUpgrades.Set(InGameUpgradeKind::WorkerSpeed, 1);
    // The SpeedBought case owns speed level 1. With three prices that is not the last level, which
    // would show the same max overlay as a closed gate and make the open case fail.
    UpgradeManager::InGamePrices[InGameUpgradeKind::WorkerSpeed] = {15, 30, 60};
    BuildPanel();
    Settle();
    EXPECT_TRUE(crew.button->interactable());
    EXPECT_EQ(speed.button->interactable(), c.speedOpen);
    // A closed gate shows in three places at once: the button is not interactable, maxLevel is -1
    // and the max overlay is on. The -1 tells it apart from a button that has truly reached its
    // last level.
    EXPECT_EQ(speed.upgrade->maxLevel == -1, !c.speedOpen);
    EXPECT_EQ(speed.max->activeSelf(), !c.speedOpen);
    EXPECT_EQ(package.button->interactable(), c.packageOpen);
    EXPECT_EQ(package.upgrade->maxLevel == -1, !c.packageOpen);
    EXPECT_EQ(package.max->activeSelf(), !c.packageOpen);
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialGates,
                         ::testing::Values(GateCase{"NothingBoughtYet", 0, false, false},
                                           GateCase{"CrewBought", 1, true, false},
                                           GateCase{"SpeedBought", 2, true, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The saved level counts from 0 while the texts count from 1: crew level 2 reads "3" on the button
// and "x3" on the crew label. Income stands at its maximum of 4, so its overlay is on.
TEST_F(InGameUpgradeUiTest, ButtonsShowTheSavedLevelsAndTheirNextPrices) {
    save().tutorialLevel = 3;
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 2);
    save().upgrades.Set(UpgradeKind::UnitIncome, 4);  // the last level
    save().upgrades.Set(UpgradeKind::WorkerTier, 1);
    BuildPanel();
    EXPECT_EQ(crew.price->text, "40");
    EXPECT_EQ(crew.level->text, "3");
    EXPECT_EQ(income.upgrade->maxLevel, 4);
    EXPECT_TRUE(income.max->activeSelf());
    EXPECT_EQ(tier.price->text, "20");
    EXPECT_EQ(crewLabel->text, "x3");
}

// The package level is saved before BuildPanel, so the overlay texts start from it. Speed has no
// level set here and shows 15.
TEST_F(InGameUpgradeUiTest, TheOverlaysShowTheHeldBackPricesWrittenOnceAtStart) {
    save().inGameUpgrades.Set(InGameUpgradeKind::Package, 1);
    BuildPanel();
    Settle();
    EXPECT_EQ(lockedSpeedTxt->text, "15");
    EXPECT_EQ(lockedPackageTxt->text, "40");
}

// Count and upgrade level are separate records. The count alone picks the label, so 2 of 2 reads
// "2 MAX" at upgrade level 0, and 1 of 2 reads "1/2" at upgrade level 2. The upgrade level drives
// the max overlay.
TEST_F(InGameUpgradeUiTest, ASupporterWithAllOwnedShowsTheMaxFormatWhateverItsUpgradeLevel) {
    save().supportersCount.Set(SupporterKind::WorkerDog, 2);  // the dog table's max level is 2
    save().supportersUpgrade.Set(SupporterKind::WorkerDog, 0);
    BuildPanel();
    EXPECT_EQ(dogCount->text, "2 MAX");
    save().supportersCount.Set(SupporterKind::WorkerDog, 1);
    save().supportersUpgrade.Set(SupporterKind::WorkerDog, 2);
    panel->LoadUpgrades();
    EXPECT_EQ(dogCount->text, "1/2");
    EXPECT_TRUE(dog.max->activeSelf());
}

// Level 0 lies below the train's maximum of 1, yet the empty table has no price for it. The button
// must then close as if maxed, and the gems must stay as they were.
TEST_F(InGameUpgradeUiTest, APriceTableShorterThanTheLevelShowsTheButtonMaxedAndSaysSoOnce) {
    engine::log::Capture capture;
    save().gem = 1'000'000;
    // The train's maximum is fixed at 1, whatever its table holds; here the table is empty.
    UpgradeManager::Prices[UpgradeKind::TrainSelect] = {};
    BuildPanel();
    engine::SceneObject& root = panel->sceneObject();
    testing::BuiltButton train = MakeButton("Train", root, {0, -200}, false);
    panel->outGameButtons.push_back({UpgradeKind::TrainSelect, "TrainSelect", train.upgrade, nullptr});
    // The train button joined the list after the panel was built, so LoadUpgrades has to run for
    // it to be refreshed. The second call below shows that the missing price is not logged again.
    panel->LoadUpgrades();
    Settle();
    panel->LoadUpgrades();
    Settle();
    EXPECT_TRUE(train.max->activeSelf());
    EXPECT_FALSE(train.button->interactable());
    EXPECT_EQ(capture.Matching("upgrade button TrainSelect: no price for level 0").size(), 1u);
    EXPECT_EQ(save().gem, 1'000'000);
}

// An entry without a kind is known only by its authored name, which is what the log line quotes.
// Hiding it must not take its neighbours along, hence the check on the income button.
TEST_F(InGameUpgradeUiTest, AButtonBoundToAnUnknownKindIsHiddenWithOneLine) {
    engine::log::Capture capture;
    BuildPanel();
    engine::SceneObject& root = panel->sceneObject();
    testing::BuiltButton odd = MakeButton("Odd", root, {0, -200});
    panel->outGameButtons.push_back({std::nullopt, "Teleporter", odd.upgrade, nullptr});
    // The entry was added to a panel already built, so the panel is switched off and on to take it
    // in.
    root.SetActive(false);
    root.SetActive(true);
    Settle();
    EXPECT_FALSE(odd.button->sceneObject().activeSelf());
    EXPECT_EQ(capture.Matching("unknown kind \"Teleporter\"").size(), 1u);
    EXPECT_TRUE(income.button->sceneObject().activeSelf());
}

// LoadUpgrades on an inactive panel leaves the button at the "1" written when it was built, while
// the crew label already follows the new level: 3 saved gives "x4".
TEST_F(InGameUpgradeUiTest, AHiddenPanelSkipsTheButtonsButStillAppliesTheCrew) {
    BuildPanel();
    panel->sceneObject().SetActive(false);
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 3);
    panel->LoadUpgrades();
    EXPECT_EQ(crew.level->text, "1");
    EXPECT_EQ(crewLabel->text, "x4");
}

}  // namespace
}  // namespace Tollerby::Ui
