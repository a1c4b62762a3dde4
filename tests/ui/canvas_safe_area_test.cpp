/*
 * Checks that CanvasSafeArea turns a safe area in pixels into anchors, which are fractions of the
 * screen from 0 to 1. The fixture applies a phone's safe area once; later changes to the offset or
 * the window size are picked up when a frame runs. Invalid input and simulated screens are the two
 * cases where the anchors must not follow the usual path.
 */
#include "ui/canvas_safe_area.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/rect_transform.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class CanvasSafeAreaTest : public testing::HudTest {
protected:
    // A phone: 1080 × 2340 with a safe area from y = 80 to 2300.
    CanvasSafeArea& Phone() {
        world->services().screen().SetSize(1080, 2340);
        world->services().screen().SetSafeArea({0.0f, 80.0f, 1080.0f, 2220.0f});
        safe = &AddUi("Safe").GetComponent<engine::ui::RectTransform>()[0];
        auto& area = canvasObject->AddComponent<CanvasSafeArea>();
        area.safeRect.Reset(safe);
        area.ApplySafeArea();
        return area;
    }
    engine::ui::RectTransform* safe = nullptr;
};

TEST_F(CanvasSafeAreaTest, TheRectangleIsAnchoredToTheSafeArea) {
    Phone();
    Frames(1);
    EXPECT_FLOAT_EQ(safe->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(safe->anchorMin().y, 80.0f / 2340.0f);
    EXPECT_FLOAT_EQ(safe->anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(safe->anchorMax().y, 2300.0f / 2340.0f);
}

TEST_F(CanvasSafeAreaTest, TheOffsetRaisesTheBottomEdgeFromTheNextFrame) {
    Phone();
    Frames(1);
    // Set on the class, not on an instance. It adds to the lower edge alone: (80 + 150) / 2340 is
    // about 0.098, while the top stays at 2300 / 2340.
    CanvasSafeArea::SetOffset({0.0f, 150.0f});
    EXPECT_FLOAT_EQ(safe->anchorMin().y, 80.0f / 2340.0f) << "picked up at the next frame";
    Frames(1);
    EXPECT_FLOAT_EQ(safe->anchorMin().y, (80.0f + 150.0f) / 2340.0f);
    EXPECT_FLOAT_EQ(safe->anchorMax().y, 2300.0f / 2340.0f);
}

TEST_F(CanvasSafeAreaTest, ASafeAreaThatIsNotANumberLeavesTheRectangleAlone) {
    CanvasSafeArea& area = Phone();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only x is not a number. The valid y of 10 would give 10 / 2340, so an unchanged 80 / 2340
    // shows that the whole rectangle was refused.
    area.SetSafeArea({0.0f, 0.0f, 1080.0f, 2340.0f}, {nan, 10.0f, 100.0f, 100.0f}, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(safe->anchorMin().y, 80.0f / 2340.0f);
}

TEST_F(CanvasSafeAreaTest, AResizedWindowIsRefittedAndASimulatedOneStaysPut) {
    CanvasSafeArea& area = Phone();
    world->services().screen().SetSize(1280, 720);  // turned: the whole window is safe again
    Frames(1);
    EXPECT_FLOAT_EQ(safe->anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(safe->anchorMax().y, 1.0f);
    area.Simulate({0.0f, 0.0f, 1000.0f, 500.0f}, {100.0f, 0.0f, 800.0f, 500.0f});
    // The frames give a refit to the real 1280 × 720 window its chance. The anchors stay at 100 /
    // 1000 and (100 + 800) / 1000.
    Frames(2);
    EXPECT_FLOAT_EQ(safe->anchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(safe->anchorMax().x, 0.9f);
}

}  // namespace
}  // namespace Tollerby::Ui
