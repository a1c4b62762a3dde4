/*
 * Checks that a pad held by several pointers reports one press and one release.
 */
#include "ui/press_ui.hpp"

#include <gtest/gtest.h>

#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class PressUiTest : public testing::WidgetTest {};

TEST_F(PressUiTest, PressUiTellsTheFirstPressAndTheRelease) {
    auto& press = AddTarget("Pad").AddComponent<PressUI>();
    int downs = 0, ups = 0;
    press.OnDown.AddListener([&downs] { ++downs; });
    press.OnUp.AddListener([&ups] { ++ups; });
    auto pointer = Pointer();
    const glm::vec2 centre = CentreOf("Canvas/Pad");
    pointer.MouseDown(centre);
    // Called directly while the mouse still holds the pad, so this press comes before any release
    // and must not raise OnDown again.
    press.OnPointerDown({});  // a second finger on the same pad
    EXPECT_EQ(downs, 1);
    pointer.MouseUp(centre);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(press.pressing);
}

}  // namespace
}  // namespace Tollerby::Ui
