/*
 * Checks two widgets that work together. PointerButton reports a tap when a short press begins and
 * ends inside its area; HideSeekButton listens to such a pad through `groundButton` and shows
 * itself for five seconds after the latest tap. The first tests drive the hiding through frames
 * and ground taps, and the table at the end fixes the limits of what counts as a tap.
 */
#include "ui/hide_seek_button.hpp"

#include <gtest/gtest.h>

#include "ui/pointer_button.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class HideSeekButtonTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ground = &AddUi("Ground", {0.0f, 0.0f}, {1280.0f, 720.0f}).AddComponent<PointerButton>();
        stop = &AddTarget("Stop", {500.0f, -250.0f}).AddComponent<HideSeekButton>();
        stop->groundButton.Reset(ground);
        Frames(1);  // it starts shown
    }
    // On the ground, which fills the canvas, but far from the stop button at about (1140, 110).
    void TapGround() { Pointer().ClickAt({100.0f, 600.0f}); }
    bool Shown() const { return stop->sceneObject().activeSelf(); }

    PointerButton* ground = nullptr;
    HideSeekButton* stop = nullptr;
};

TEST_F(HideSeekButtonTest, ATapEveryFourSecondsKeepsItShown) {
    for (int i = 0; i < 4; ++i) {
        // 238 frames are just under 4 s. Four rounds last almost 16 s, so the button survives only
        // if each tap starts the five seconds again.
        Frames(4 * 60 - 2);
        EXPECT_TRUE(Shown()) << "after tap " << i;
        TapGround();
    }
}

TEST_F(HideSeekButtonTest, FiveSecondsWithoutATapHideIt) {
    // With the frame from SetUp this makes 299, about 4.98 s. The 3 below bring it to 302 and past
    // 5 s.
    Frames(5 * 60 - 2);
    EXPECT_TRUE(Shown());
    Frames(3);
    EXPECT_FALSE(Shown());
    TapGround();
    EXPECT_TRUE(Shown()) << "a ground tap brings it back";
}

TEST_F(HideSeekButtonTest, ATapWhileNotAllowedHidesItAtOnce) {
    stop->lockedVisible = false;
    TapGround();
    EXPECT_FALSE(Shown());
    stop->lockedVisible = true;
    // Called directly, with no ground tap, once showing is allowed again.
    stop->TryAppear();
    EXPECT_TRUE(Shown());
}

struct TapCase {
    const char* name;
    glm::vec2 press, release;
    bool clicks;
};

class PointerButtonTest : public testing::WidgetTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PointerButtonTest, OnlyAShortPressAndReleaseInsideIsATap) {
    const TapCase& c = GetParam();
    // A 200 × 200 pad centred on the screen: x 540..740, y 260..460.
    auto& pad = AddUi("Pad", {0.0f, 0.0f}, {200.0f, 200.0f}).AddComponent<PointerButton>();
    int clicks = 0;
    pad.onClick.AddListener([&clicks] { ++clicks; });
    auto pointer = Pointer();
    pointer.MouseDown(c.press);
    // The pointer is moved before the release so that a drag is seen as one.
    pointer.MouseMove(c.release);
    pointer.MouseUp(c.release);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
}

// Each rule is tested on its own: 15 pixels of travel still count and 16 do not, although both
// stay inside. A release at x = 741 is one pixel past the edge after moving only 6, so its
// position alone rejects it, and a press that starts at 535 fails even though it ends inside.
INSTANTIATE_TEST_SUITE_P(
    Taps, PointerButtonTest,
    ::testing::Values(TapCase{"StillInside", {600, 300}, {600, 300}, true},
                      TapCase{"FifteenPixels", {600, 300}, {615, 300}, true},
                      TapCase{"SixteenPixelDrag", {600, 300}, {616, 300}, false},
                      TapCase{"OnTheEdge", {540, 260}, {540, 260}, true},
                      TapCase{"ReleasedJustOutside", {735, 300}, {741, 300}, false},
                      TapCase{"PressedOutsideReleasedInside", {535, 300}, {545, 300}, false}),
    [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Tollerby::Ui
