/*
 * Plays a looping clip with the time scale at zero and reads the object's scale at two moments, to
 * show that the animation runs on real time while game time stays at 0.
 */
#include "ui/timescale_ignore_animation.hpp"

#include <gtest/gtest.h>

#include "platform/anim/clip_player.hpp"
#include "platform/core/transform.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class TimescaleIgnoreAnimationTest : public testing::HudTest {};

TEST_F(TimescaleIgnoreAnimationTest, TheDefaultClipLoopsInRealTimeWhileGameTimeStands) {
    engine::SceneObject& o = AddUi("Spinner");
    o.SetActive(false);
    auto& player = o.AddComponent<engine::anim::ClipPlayer>();
    ASSERT_TRUE(player.AddClip("Clips/PanelGlow"));  // 0.4 s: scale 1 → 1.12 at 0.15 s → 1
    player.defaultClip = "PanelGlow";
    o.AddComponent<TimescaleIgnoreAnimation>();
    // Time is stopped before the object is switched on, so not even the first frame of the clip
    // can draw on game time.
    world->time().timeScale = 0.0f;
    o.SetActive(true);
    Frames(9);  // 0.15 s of real time
    EXPECT_NEAR(o.transform().localScale().x, 1.12f, 0.01f) << "moving although the game stands";
    Frames(24);  // 0.55 s: 0.15 s into the second loop
    EXPECT_NEAR(o.transform().localScale().x, 1.12f, 0.01f);
    EXPECT_EQ(world->time().time, 0.0) << "no game time passed";
}

}  // namespace
}  // namespace Tollerby::Ui
