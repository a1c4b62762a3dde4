// The fix tutorial stops the game until its button is pressed.

#include "ui/fix_tutorial.hpp"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.hpp"
#include "ui/tutorial_popup.hpp"

namespace Tollerby::Ui {
namespace {

// Two buttons share the canvas with one FixTutorial: "Tab" counts its presses, and "Other" serves
// as a button the tutorial is not attached to, or is moved to.
class FixTutorialTest : public engine::ui::testing::UiFixture {
protected:
    FixTutorialTest() {
        button = &AddButton("Tab", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        button->onClick.AddListener([this] { ++presses; });
        // 250 units away from "Tab". Both are 100 high, so they cover -50 to 50 and 200 to 300 and
        // a click on one cannot land on the other.
        other = &AddButton("Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {200, 100}});
        engine::SceneObject& h = Add("Fix", {});
        fix = &h.AddComponent<FixTutorial>();
        // Starts switched off, so the tests show that attaching is what brings it up.
        h.SetActive(false);
    }
    FixTutorial* fix = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Button* other = nullptr;
    int presses = 0;
};

TEST_F(FixTutorialTest, StopsGameTimeUntilTheButtonIsPressedThenRestoresIt) {
    fix->AttachTo(*button);
    world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(fix->sceneObject().activeSelf());
    EXPECT_EQ(fix->sceneObject().parent(), &button->sceneObject());

    // The other button still takes the click, but it must not restart the game.
    ASSERT_TRUE(ui.Click("Canvas/Other"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);

    ASSERT_TRUE(ui.Click("Canvas/Tab"));
    // The button's own listener runs as well; the tutorial adds to the press and does not swallow
    // it.
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(fix->sceneObject().activeSelf());
    EXPECT_FALSE(fix->IsAttached());
}

TEST_F(FixTutorialTest, AttachingElsewhereLeavesThePreviousButtonAlone) {
    fix->AttachTo(*button);
    fix->AttachTo(*other);
    // Moving on must take the tutorial's handler off the old button. If it stayed, the press on
    // "Tab" below would restart the game while the tutorial points at "Other".
    EXPECT_EQ(button->onClick.listenerCount(), 1u);  // only the test's own
    ASSERT_TRUE(ui.Click("Canvas/Tab"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    ASSERT_TRUE(ui.Click("Canvas/Other"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(FixTutorialTest, ThePressShowsTheFollowUpPopupThatClosesOnlyAfterItsReadingTime) {
    engine::SceneObject& guide = Add("Guide", {});
    engine::ui::Button& ok =
        AddButton("Ok", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {200, 80}}, &guide);
    guide.SetActive(false);  // as authored: hidden, its fields set before it first wakes
    auto& popup = guide.AddComponent<TutorialPopup>();
    popup.forceTime = 1.0f;
    // Objects listed here stay hidden until forceTime has passed. As the close button is one of
    // them, the popup cannot be closed early.
    popup.forceIndicators.emplace_back(&ok.sceneObject());
    popup.closeButton.Reset(&ok);
    fix->followUp.Reset(&popup);
    fix->AttachTo(*button);
    ASSERT_TRUE(ui.Click("Canvas/Tab"));
    EXPECT_TRUE(guide.activeSelf());
    EXPECT_FALSE(ok.sceneObject().activeSelf());
    // 70 frames are about 1.17 s, just past the 1 s of reading time, so the button is back and can
    // be clicked.
    for (int i = 0; i < 70; ++i) world.Frame(1.0 / 60);
    ASSERT_TRUE(ui.Click("Canvas/Guide/Ok"));
    EXPECT_FALSE(guide.activeSelf());
}

}  // namespace
}  // namespace Tollerby::Ui
