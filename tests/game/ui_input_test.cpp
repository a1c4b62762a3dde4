/*
 * Asks whether a touch is on the UI while simulated fingers and a mouse move on and off a single
 * button. One more test asks the same in a bare world that has no event system.
 */
#include "game/ui_input.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace {

using engine::ui::testing::UiFixture;

class UiInputTest : public UiFixture {
protected:
    // The button sits 200 left of the middle, so kOnButton fits a middle at x 640 (640 - 200 =
    // 440); kEmpty is 240 away in y, far beyond the height of 80.
    UiInputTest() { AddButton("Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {160, 80}}); }
    const glm::vec2 kOnButton{440, 360}, kEmpty{640, 600};
};

// Any finger on the UI makes the touch a UI touch; the game then leaves the site alone.
TEST_F(UiInputTest, ATouchIsOnTheUiWhileAnyFingerIsOnIt) {
    ui.TouchBegin(0, kEmpty);
    EXPECT_FALSE(UiInput::IsTouchOnUi());
    // The first finger stays on empty ground, so a yes can come only from the second one.
    ui.TouchBegin(1, kOnButton);
    EXPECT_TRUE(UiInput::IsTouchOnUi());
    ui.TouchEnd(1, kOnButton);
    ui.TouchEnd(0, kEmpty);
    ui.Frames(1);
    EXPECT_FALSE(UiInput::IsTouchOnUi());
}

TEST_F(UiInputTest, TheMouseOverTheUiCountsToo) {
    ui.MouseMove(kOnButton);
    EXPECT_TRUE(UiInput::IsTouchOnUi());
    ui.MouseMove(kEmpty);
    EXPECT_FALSE(UiInput::IsTouchOnUi());
}

TEST(UiInputWithoutUi, AWorldWithoutAnEventSystemSaysSoAndAnswersNo) {
    engine::log::Capture capture;
    engine::World world;
    EXPECT_FALSE(UiInput::IsTouchOnUi());
    EXPECT_EQ(capture.Matching("there is no UI event system").size(), 1u);
}

}  // namespace
