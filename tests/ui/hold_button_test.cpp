/*
 * Checks that a held HoldButton keeps clicking the Button beside it: first after `firstInterval`,
 * then once per `interval`. Clicks are recorded as times since the press, so both the delay and
 * the rhythm can be measured. The count runs only while the pointer is over the button.
 */
#include "ui/hold_button.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/button.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class HoldButtonTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        engine::SceneObject& o = AddTarget("Plus", {0.0f, 0.0f}, {120.0f, 120.0f});
        button = &o.AddComponent<engine::ui::Button>();
        hold = &o.AddComponent<HoldButton>();
        hold->firstInterval = 0.5f;
        hold->interval = 0.1f;
        // Reads pressedAt at the time of the click, so each test has to set it right after
        // pressing.
        button->onClick.AddListener([this] { clicks.push_back(world->time().time - pressedAt); });
    }
    engine::ui::Button* button = nullptr;
    HoldButton* hold = nullptr;
    std::vector<double> clicks;
    double pressedAt = 0.0;
};

TEST_F(HoldButtonTest, HeldASecondItRepeatsAfterHalfASecondThenEveryTenth) {
    auto pointer = Pointer();
    const glm::vec2 centre = CentreOf("Canvas/Plus");
    pointer.MouseDown(centre);
    pressedAt = world->time().time;
    pointer.Frames(60);
    // The clock must pass each limit, so at 60 frames a second every repeat comes one frame
    // after it: about 0.52, 0.63, ... 0.98 s.
    ASSERT_EQ(clicks.size(), 5u);
    // The tolerance is about two frames at 60 a second.
    EXPECT_NEAR(clicks.front(), 0.5, 0.034);
    for (size_t i = 1; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i] - clicks[i - 1], 0.1, 0.034);
    pointer.MouseUp(centre);
    EXPECT_EQ(clicks.size(), 6u) << "and the button's own click on release";
}

TEST_F(HoldButtonTest, SlidingOffPausesTheCountWithoutResettingIt) {
    auto pointer = Pointer();
    const glm::vec2 centre = CentreOf("Canvas/Plus");
    pointer.MouseDown(centre);
    pressedAt = world->time().time;
    // 20 frames count 0.33 s. The 12 after the return add 0.2 s, which passes 0.5 s once but falls
    // short of the next repeat. A count that began again would stand at 0.2 s with no click.
    pointer.Frames(20);  // a third of a second inside
    pointer.MouseMove({10.0f, 10.0f});
    pointer.Frames(60);
    EXPECT_TRUE(clicks.empty()) << "nothing counts outside";
    pointer.MouseMove(centre);
    pointer.Frames(12);
    EXPECT_EQ(clicks.size(), 1u) << "the rest of the first half second, not all of it again";
}

}  // namespace
}  // namespace Tollerby::Ui
