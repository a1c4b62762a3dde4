// The HUD's boost label: x2 with the permanent perk alone, x4 while the timed income boost runs
// too, recounted by the timer beside it when the boost starts and ends (the timer itself is in
// rv_boost_display_test.cpp).

#include "rewards/vip_boost_display.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "economy/economy_fixture.hpp"
#include "economy/save_state.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"
#include "rewards/rv_boost_display.hpp"

namespace Tollerby::Rvs::Ui {
namespace {

// The clock's starting instant in whole seconds, the unit of rvBoostEndTime; the clock itself is
// built from the same instant times 1000.
constexpr int32_t kNow = static_cast<int32_t>(Tollerby::testing::kNewYear2026);

class BoostLabelTest : public ::testing::Test {
protected:
    // Installs the manual clock and a fresh save, then wires label and timer on one inactive
    // object. It stays inactive until a test turns it on, so a test can still change
    // display->types first.
    BoostLabelTest() {
        SaveState::SetClock(&clock);
        SaveState::Transient(std::make_shared<SaveState>());
        engine::SceneObject& o = world.CreateObject("Boost");
        o.SetActive(false);
        label = &world.CreateObject("Label", &o).AddComponent<engine::ui::Text>();
        vip = &world.CreateObject("Vip", &o);
        norm = &world.CreateObject("Norm", &o);
        holder = &world.CreateObject("Timer", &o);
        timeText = &world.CreateObject("Text", holder).AddComponent<engine::ui::Text>();
        display = &o.AddComponent<VIPBoostDisplay>();
        display->boostText.Reset(label);
        display->vipObj.Reset(vip);
        display->normObj.Reset(norm);
        timer = &o.AddComponent<RvBoostDisplay>();
        timer->timeText.Reset(timeText);
        timer->holder.Reset(holder);
        // Without this link the timer could not have the label recounted when the boost starts or
        // ends.
        timer->boostDisplay.Reset(display);
    }
    // The save and clock are set through static functions and outlive the fixture, so both are
    // cleared before the member clock is destroyed.
    ~BoostLabelTest() override {
        SaveState::Transient(nullptr);
        SaveState::SetClock(nullptr);
    }
    void Frame() { world.Frame(1.0 / 60); }

    engine::ManualWallClock clock{Tollerby::testing::kNewYear2026 * 1000};
    engine::World world;
    engine::ui::Text *label = nullptr, *timeText = nullptr;
    engine::SceneObject *vip = nullptr, *norm = nullptr, *holder = nullptr;
    VIPBoostDisplay* display = nullptr;
    RvBoostDisplay* timer = nullptr;
};

TEST_F(BoostLabelTest, ThePermanentPerkAloneReadsX2AndWithTheTimedBoostX4) {
    display->sceneObject().SetActive(true);
    EXPECT_EQ(label->text, "x<size=130%>2</size>");
    EXPECT_TRUE(vip->activeSelf());
    EXPECT_FALSE(norm->activeSelf());
    // Only the save changes here; the label is not touched. The next frame lets the timer notice
    // the boost and bring the label from 2 to 4.
    SaveState::Instance().rvBoostEndTime = kNow + 600;
    Frame();
    EXPECT_EQ(label->text, "x<size=130%>4</size>");
    // One second past the 600-second boost, so the end time has clearly gone by.
    clock.AdvanceSeconds(601);
    Frame();
    EXPECT_EQ(label->text, "x<size=130%>2</size>") << "the boost ended";
}

TEST_F(BoostLabelTest, ALabelWithNoTargetInForceShowsItsPlainLook) {
    // Leaves out the permanent perk, and no timed boost is running, so nothing counts: the label
    // reads 0, not 1, and normObj replaces vipObj.
    display->types = {VIPBoostDisplay::BoostTarget::RvBoost};
    display->sceneObject().SetActive(true);
    EXPECT_EQ(label->text, "x<size=130%>0</size>");
    EXPECT_FALSE(vip->activeSelf());
    EXPECT_TRUE(norm->activeSelf());
}

}  // namespace
}  // namespace Tollerby::Rvs::Ui
