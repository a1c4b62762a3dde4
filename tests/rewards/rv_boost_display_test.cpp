// The HUD's timer of the timed income boost: collapsed until a boost runs, then open with its
// appear clip and counting the time left down; closed with its disappear clip when nothing is
// left. (The label it tells to recount is in vip_boost_display_test.cpp.)

#include "rewards/rv_boost_display.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "economy/economy_fixture.hpp"
#include "economy/save_state.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace Tollerby::Rvs::Ui {
namespace {

// Runs the boost timer one frame at a time against a hand-set wall clock and an in-memory save.
// The test writes an absolute end time in Unix seconds into the save, steps a frame, then reads
// the open flag, the playing clip and the text. Time left is the end time minus the clock, so
// either one can be moved to change it.
constexpr int32_t kNow = static_cast<int32_t>(Tollerby::testing::kNewYear2026);

class BoostTimerTest : public ::testing::Test {
protected:
    BoostTimerTest() {
        SaveState::SetClock(&clock);
        SaveState::Transient(std::make_shared<SaveState>());
        engine::SceneObject& o = world.CreateObject("Timer");
        // Kept inactive until the references and clips below are in place, so the display is first
        // enabled fully wired.
        o.SetActive(false);
        holder = &world.CreateObject("Holder", &o);
        timeText = &world.CreateObject("Text", holder).AddComponent<engine::ui::Text>();
        player = &o.AddComponent<engine::anim::ClipPlayer>();
        for (const char* name : {"BoostTimerOpen", "BoostTimerClose"}) {
            auto clip = std::make_shared<engine::anim::AnimationClip>();
            clip->name = name;
            // Longer than the 1/60 s frame, so a clip started in a frame is still playing when the
            // test looks.
            clip->length = 0.25f;
            player->AddClip(clip);
        }
        timer = &o.AddComponent<RvBoostDisplay>();
        timer->timeText.Reset(timeText);
        timer->holder.Reset(holder);
        timer->anim.Reset(player);
        o.SetActive(true);
    }
    // The save and clock are static, so they are detached here, before the clock member they point
    // to is destroyed.
    ~BoostTimerTest() override {
        SaveState::Transient(nullptr);
        SaveState::SetClock(nullptr);
    }
    void Frame() { world.Frame(1.0 / 60); }

    // The clock takes milliseconds, while kNow and the saved end time are in seconds.
    engine::ManualWallClock clock{Tollerby::testing::kNewYear2026 * 1000};
    engine::World world;
    engine::SceneObject* holder = nullptr;
    engine::ui::Text* timeText = nullptr;
    engine::anim::ClipPlayer* player = nullptr;
    RvBoostDisplay* timer = nullptr;
};

TEST_F(BoostTimerTest, OpensWhileABoostRunsCountsItDownAndClosesWhenNothingIsLeft) {
    EXPECT_EQ(holder->transform().localScale(), glm::vec3(1.0f, 0.0f, 0.0f)) << "collapsed at first";
    Frame();
    EXPECT_FALSE(timer->open);
    EXPECT_FALSE(player->IsPlaying()) << "nothing to open for";
    EXPECT_EQ(timeText->text, "0s");

    // 3725 s is 3600 + 2 * 60 + 5, hence 1h 2m 5s.
    SaveState::Instance().rvBoostEndTime = kNow + 3725;
    Frame();
    EXPECT_TRUE(timer->open);
    EXPECT_TRUE(player->IsPlaying("BoostTimerOpen"));
    EXPECT_EQ(timeText->text, "1h 2m 5s");
    // 3725 - 65 leaves 3660 s: the zero seconds are still written out after the larger units.
    clock.AdvanceSeconds(65);
    Frame();
    EXPECT_EQ(timeText->text, "1h 1m 0s");

    // Lands exactly on the end time, where the time left is 0, to pin down that the boundary
    // itself counts as over.
    clock.SetUnixSeconds(kNow + 3725);
    Frame();
    EXPECT_FALSE(timer->open) << "exactly nothing left: over";
    EXPECT_TRUE(player->IsPlaying("BoostTimerClose"));
    EXPECT_EQ(timeText->text, "0s");
}

}  // namespace
}  // namespace Tollerby::Rvs::Ui
