// The boost popup on a screen canvas with a manual wall clock: its button claims the timed
// income boost through the gate and saves, and its slider and time text follow the time left.

#include "rewards/rv_boost_popup.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "economy/economy_fixture.hpp"
#include "economy/save_state.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Rvs::Ui {
namespace {

// Clicks the popup's claim button on a canvas and follows the result into the live save, the
// stored text, the label and the slider. A claim moves the saved end time forward, and a later
// frame turns that end time and the manual clock into what is displayed. The clock moves only when
// a test moves it, so end times can be compared exactly.
constexpr int32_t kNow = static_cast<int32_t>(Tollerby::testing::kNewYear2026);

class RvBoostPopupTest : public engine::ui::testing::UiFixture {
protected:
    RvBoostPopupTest() {
        // The preferences, clock and save are installed before the popup exists, so its first
        // frame already reads the test's own state and saving goes to memory.
        world.services().SetPreferences(prefs);
        SaveState::SetClock(&clock);
        SaveState::Transient(std::make_shared<SaveState>());
        engine::SceneObject& o = Add("Boost", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        claim = &AddButton("Claim", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {300, 88}}, &o);
        engine::SceneObject& bar =
            Add("Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 56}}, &o);
        slider = &bar.AddComponent<engine::ui::Slider>();
        text = &Add("Text", {}, &o).AddComponent<engine::ui::Text>();
        popup = &o.AddComponent<RvBoostPopup>();
        popup->button.Reset(claim);
        popup->timeSlider.Reset(slider);
        popup->timeText.Reset(text);
        world.Frame(1.0 / 60);
    }
    // Both statics outlive the fixture, so they are cleared before the clock and the world go.
    ~RvBoostPopupTest() override {
        SaveState::Transient(nullptr);
        SaveState::SetClock(nullptr);
    }
    int32_t End() { return SaveState::Instance().rvBoostEndTime; }
    // Parses the text in the preference store instead of asking the live save, so it shows a claim
    // only once that claim has really been written.
    int32_t StoredEnd() {
        return SaveState::FromStoredText(prefs->GetString(std::string(SaveState::SaveKey)).value_or(""))
            .rvBoostEndTime;
    }

    engine::ManualWallClock clock{Tollerby::testing::kNewYear2026 * 1000};
    std::shared_ptr<engine::MemoryPreferenceStore> prefs = std::make_shared<engine::MemoryPreferenceStore>();
    engine::ui::Button* claim = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Text* text = nullptr;
    RvBoostPopup* popup = nullptr;
};

// With the clock standing still, the first claim ends at now + 1200 and the second adds to that
// end, giving now + 2400, rather than starting again from now.
TEST_F(RvBoostPopupTest, EachClaimAddsTwentyMinutesUpToTwoHoursAndSaves) {
    EXPECT_EQ(text->text, "0s");
    EXPECT_EQ(text->color, popup->inactiveColor) << "no boost: the inactive colour";
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    ASSERT_TRUE(ui.Click("Canvas/Boost/Claim"));
    EXPECT_EQ(End(), kNow + 1200);
    EXPECT_EQ(StoredEnd(), kNow + 1200) << "the claim is saved at once";
    ASSERT_TRUE(ui.Click("Canvas/Boost/Claim"));
    EXPECT_EQ(End(), kNow + 2400);
    world.Frame(1.0 / 60);
    EXPECT_EQ(text->text, "40m 0s");
    EXPECT_EQ(text->color, popup->activeColor);
    // The slider shows the share of the cap that is left: 2400 of 7200 s is one third.
    EXPECT_NEAR(slider->value(), 2400.0f / 7200.0f, 1e-4f);
    // Set by hand close to the cap: 6500 + 1200 would be 7700, so the claim is cut to 7200 and
    // adds only 700 s.
    SaveState::Instance().rvBoostEndTime = kNow + 6500;
    ASSERT_TRUE(ui.Click("Canvas/Boost/Claim"));
    EXPECT_EQ(End(), kNow + 7200) << "the cap, not 7,700 s";
    world.Frame(1.0 / 60);
    EXPECT_EQ(text->text, "2h 0m 0s");
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(RvBoostPopupTest, TheTimeTextsAndTheirColours) {
    struct Case {
        int32_t seconds;
        const char* text;
        bool active;
    } cases[] = {{3725, "1h 2m 5s", true}, {125, "2m 5s", true}, {59, "59s", true}, {0, "0s", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Called directly with no frame in between, so the result depends on the seconds passed in
        // and not on the save or the clock.
        popup->UpdateTimeText(c.seconds);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->color, c.active ? popup->activeColor : popup->inactiveColor);
    }
}

TEST_F(RvBoostPopupTest, TheTextCountsDownWithTheWallClockAndStopsAtZero) {
    ASSERT_TRUE(ui.Click("Canvas/Boost/Claim"));
    // Leaves 65 s of the 1200 claimed, which reads 1m 5s.
    clock.AdvanceSeconds(1200 - 65);
    world.Frame(1.0 / 60);
    EXPECT_EQ(text->text, "1m 5s");
    // A further day puts the end time 86,335 s in the past; the text and slider must stop at zero
    // instead of going negative.
    clock.AdvanceSeconds(86400);
    world.Frame(1.0 / 60);
    EXPECT_EQ(text->text, "0s");
    EXPECT_EQ(text->color, popup->inactiveColor);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

// The authored cap holds when the step is above zero and no longer than the cap; otherwise Cap
// falls back to 7200. A step equal to the cap still counts, as 3600 with 3600 shows, while a step
// of 0 turns an authored 10800 into 7200.
TEST_F(RvBoostPopupTest, TheCapIsTheAuthoredOneWhenItCanBeClaimed) {
    struct Case {
        const char* name;
        int32_t step;
        int32_t max;
        int32_t cap;
    } cases[] = {
        {"as authored by default", 1200, 7200, 7200},
        {"a longer authored cap", 1200, 10800, 10800},
        {"a step as long as the cap", 3600, 3600, 3600},
        {"no step: the default cap", 0, 10800, 7200},
        {"a step beyond the cap: the default cap", 8000, 7200, 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are set for each row, so no case inherits a value from the one before.
        popup->increaseAmount = c.step;
        popup->maxAmount = c.max;
        EXPECT_EQ(popup->Cap(), c.cap);
    }
}

}  // namespace
}  // namespace Tollerby::Rvs::Ui
