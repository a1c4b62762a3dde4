/*
 * Holds and releases a button to check that its scale eases to the pressed size and returns.
 */
#include "ui/scale_button.hpp"

#include <gtest/gtest.h>

#include "platform/core/transform.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class ScaleButtonTest : public testing::WidgetTest {};

TEST_F(ScaleButtonTest, AScaleButtonShrinksWhilePressedAndComesBackToRest) {
    engine::SceneObject& o = AddTarget("Buy");
    auto& scale = o.AddComponent<Common::ScaleButton>();
    scale.scale = 0.9f;
    scale.speed = 20.0f;
    auto pointer = Pointer();
    const glm::vec2 centre = CentreOf("Canvas/Buy");
    pointer.MouseDown(centre);
    pointer.Frames(30);
    EXPECT_NEAR(o.transform().localScale().x, 0.9f, 1e-3f);
    pointer.MouseUp(centre);
    pointer.Frames(60);
    // Compared without a tolerance, unlike the pressed size: an easing that only came close to 1
    // and never settled on it would fail here.
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f)) << "exactly at rest";
}

}  // namespace
}  // namespace Tollerby::Ui
