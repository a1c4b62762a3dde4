// The button tutorial: one step per refresh, where the highlight, finger and outline sit, the
// overlays, and the analytics step events.

#include "ui/button_tutorial.hpp"

#include <gtest/gtest.h>

#include "ui/panel_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class ButtonTutorialTest : public testing::PanelFixture {
protected:
    engine::SceneObject* HighlightParent() const { return tutorial->sceneObject().parent(); }
};

TEST_F(ButtonTutorialTest, ANewPlayerIsPointedAtTheCrewButtonWithTheFinger) {
    save().money = 0;
    BuildPanel();
    Settle();
    EXPECT_EQ(HighlightParent(), &crew.button->sceneObject());
    EXPECT_EQ(tutorial->current.get(), crew.button);
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_TRUE(lockedSpeed->activeSelf());
    EXPECT_TRUE(lockedPackage->activeSelf());
}

TEST_F(ButtonTutorialTest, ALaterPlayerAtTheFirstStepGetsTheHighlightWithoutTheFinger) {
    save().level = 3;
    BuildPanel();
    Settle();
    EXPECT_EQ(HighlightParent(), &crew.button->sceneObject());
    EXPECT_FALSE(finger->activeSelf());
}

TEST_F(ButtonTutorialTest, ASavedGameAheadOfItsLevelCatchesUpOneStepPerRefresh) {
    save().tutorialLevel = 1;
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 1);
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerSpeed, 1);
    save().inGameUpgrades.Set(InGameUpgradeKind::Package, 2);
    BuildPanel();  // enabling the panel refreshes it once
    EXPECT_EQ(save().tutorialLevel, 2);
    EXPECT_EQ(HighlightParent(), &package.button->sceneObject());
    tutorial->TutorialUpdate();
    EXPECT_EQ(save().tutorialLevel, 3);
    EXPECT_FALSE(tutorial->sceneObject().activeSelf());
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Tutorial level:2", "Tutorial level:3"}));
}

TEST_F(ButtonTutorialTest, AnUnaffordableStepShowsNoFingerOrOutlineUntilTheWalletReachesIt) {
    save().tutorialLevel = 1;
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 1);
    save().money = 10;  // speed costs 15
    BuildPanel();
    Settle();
    EXPECT_EQ(HighlightParent(), &speed.button->sceneObject());
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_FALSE(outline->activeSelf());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_TRUE(lockedSpeed->activeSelf());  // kept until the button opens

    save().money = 15;
    Settle();  // the button opens and its refresh moves the tutorial
    EXPECT_TRUE(speed.button->interactable());
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_TRUE(outline->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_FALSE(lockedSpeed->activeSelf());
    EXPECT_TRUE(lockedPackage->activeSelf());
}

TEST_F(ButtonTutorialTest, AFinishedTutorialStaysHiddenAtEveryRefresh) {
    save().tutorialLevel = 3;
    BuildPanel();
    Settle();
    EXPECT_FALSE(tutorial->sceneObject().activeSelf());
    panel->LoadUpgrades();
    save().money = 1'000'000;
    Settle();
    EXPECT_FALSE(tutorial->sceneObject().activeSelf());
    EXPECT_TRUE(DesignEvents().empty());
}

TEST_F(ButtonTutorialTest, AClickOnTheHighlightedButtonDetachesTheHighlightFromIt) {
    save().money = 100;
    BuildPanel();
    Settle();
    ASSERT_EQ(tutorial->current.get(), crew.button);
    const size_t listeners = crew.button->onClick.listenerCount();
    ASSERT_TRUE(ui.Click("Canvas/Panel/Crew"));
    EXPECT_EQ(tutorial->current.get(), nullptr);
    EXPECT_EQ(crew.button->onClick.listenerCount(), listeners - 1);
    // It stays where it is until the next refresh moves it.
    EXPECT_EQ(HighlightParent(), &crew.button->sceneObject());
}

TEST_F(ButtonTutorialTest, MovingTheHighlightTakesItsHandlerOffThePreviousButton) {
    BuildPanel();
    Settle();
    const size_t crewListeners = crew.button->onClick.listenerCount();
    const size_t speedListeners = speed.button->onClick.listenerCount();
    tutorial->AttachTo(*speed.button, true, false);
    EXPECT_EQ(crew.button->onClick.listenerCount(), crewListeners - 1);
    EXPECT_EQ(speed.button->onClick.listenerCount(), speedListeners + 1);
    EXPECT_EQ(HighlightParent(), &speed.button->sceneObject());
}

TEST_F(ButtonTutorialTest, AClickThatMovesTheHighlightFirstLeavesItOnTheNewButton) {
    save().money = 100;
    BuildPanel();
    Settle();
    // As a purchase does: a handler that ran before the highlight's own moves it on.
    crew.button->onClick.AddListener([this] { tutorial->AttachTo(*speed.button, true, false); });
    // Listeners run in the order added; put the mover first by re-attaching the highlight.
    tutorial->AttachTo(*crew.button, true, false);
    ASSERT_TRUE(ui.Click("Canvas/Panel/Crew"));
    EXPECT_EQ(tutorial->current.get(), speed.button);
}

}  // namespace
}  // namespace Tollerby::Ui
