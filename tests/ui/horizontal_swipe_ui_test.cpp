/*
 * Drags a HorizontalSwipeUi to the right and then to the left with the pointer, and checks that
 * each drag fires its own event once.
 */
#include "ui/horizontal_swipe_ui.hpp"

#include <gtest/gtest.h>

#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class HorizontalSwipeUiTest : public testing::WidgetTest {};

TEST_F(HorizontalSwipeUiTest, ASwipeOfMoreThanAPixelTurnsThePageAndATwitchDoesNot) {
    auto& swipe = AddTarget("Pages", {0.0f, 0.0f}, {600.0f, 300.0f}).AddComponent<HorizontalSwipeUi>();
    int left = 0, right = 0;
    swipe.dragLeft.AddListener([&left] { ++left; });
    swipe.dragRight.AddListener([&right] { ++right; });
    auto pointer = Pointer();
    pointer.Drag({640.0f, 360.0f}, {840.0f, 360.0f});
    EXPECT_EQ(right, 1);
    pointer.Drag({840.0f, 360.0f}, {540.0f, 360.0f});
    EXPECT_EQ(left, 1);
    // The handlers are called directly: 0.5 pixels sideways, with 30 along y, must leave the total
    // at the two earlier swipes.
    swipe.OnBeginDrag({.position = {600.0f, 300.0f}});
    swipe.OnEndDrag({.position = {600.5f, 330.0f}});
    EXPECT_EQ(left + right, 2) << "half a pixel sideways is no swipe";
}

}  // namespace
}  // namespace Tollerby::Ui
