/*
 * Runs one timer bar through its delay, its fill and half its countdown, reading the bar and its
 * markers at frame counts worked out from the three durations.
 */
#include "ui/timer_progress.hpp"

#include <gtest/gtest.h>

#include "platform/ui/slider.hpp"
#include "ui/appear_ui.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class TimerProgressTest : public testing::HudTest {};

TEST_F(TimerProgressTest, FillsThenEmptiesOverItsTimeAndItsMarkersFollow) {
    engine::SceneObject& o = AddUi("Timer", {0.0f, 0.0f}, {400.0f, 40.0f});
    // The object stays off until every field is set, so the timer starts with its bar, times and
    // markers in place.
    o.SetActive(false);
    auto& bar = o.AddComponent<engine::ui::Slider>();
    auto& timer = o.AddComponent<TimerProgress>();
    timer.slider.Reset(&bar);
    timer.time = 30.0f;
    timer.afterAppearDelay = 0.5f;
    timer.increaseDuration = 1.0f;
    for (float v : {0.25f, 0.5f, 0.75f}) {
        auto& marker = AddUi("Marker", {0.0f, 0.0f}, {20.0f, 20.0f}, &o).AddComponent<AppearUi>();
        timer.elements.push_back({v, engine::Ref<AppearUi>(&marker)});
    }
    o.SetActive(true);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    EXPECT_TRUE(timer.isFilling());
    for (const auto& e : timer.elements) EXPECT_FALSE(e.obj->sceneObject().activeSelf());
    Frames(30 + 30);  // the delay and half the fill
    EXPECT_GT(bar.value(), 0.3f);
    EXPECT_LT(bar.value(), 0.7f);
    // 100 frames are 1.67 s: the 0.5 s delay and the 1 s fill end at 1.5 s, and the 0.17 s of
    // countdown has cost 0.006 of the bar, inside the 0.01 allowed.
    Frames(40);
    EXPECT_FALSE(timer.isFilling());
    EXPECT_NEAR(bar.value(), 1.0f, 0.01f) << "full, and counting down";
    for (const auto& e : timer.elements) EXPECT_TRUE(e.obj->appeared);
    // 1 - 15.17 / 30 is 0.494, just under the marker at 0.5 and above the one at 0.25.
    Frames(15 * 60);
    EXPECT_NEAR(bar.value(), 0.5f, 0.01f) << "15 s into a 30 s countdown";
    EXPECT_TRUE(timer.elements[0].obj->appeared);
    EXPECT_FALSE(timer.elements[1].obj->appeared) << "0.5 is not below the bar";
    EXPECT_FALSE(timer.elements[2].obj->appeared);
    EXPECT_FLOAT_EQ(
        timer.elements[2].obj->sceneObject().GetComponent<engine::ui::RectTransform>()->anchorMin().x, 0.75f);
}

}  // namespace
}  // namespace Tollerby::Ui
