/*
 * Checks that a child taller than its box is scaled down until its height fits.
 */
#include "ui/rect_max_height_fitter.hpp"

#include <gtest/gtest.h>

#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class RectMaxHeightFitterTest : public testing::WidgetTest {};

TEST_F(RectMaxHeightFitterTest, ATallChildShrinksEvenlyToFitTheBox) {
    engine::SceneObject& box = AddUi("Box", {0.0f, 0.0f}, {200.0f, 100.0f});
    engine::SceneObject& label = AddUi("Label", {0.0f, 0.0f}, {200.0f, 140.0f}, &box);
    auto& fitter = box.AddComponent<Common::RectMaxHeightFitter>();
    fitter.child.Reset(label.GetComponent<engine::ui::RectTransform>());
    // The fitter needs one frame to apply its scale.
    Frames(1);
    // 20 units over at the top and at the bottom: (140 - 2 × 20) / 140.
    EXPECT_NEAR(label.transform().localScale().y, 100.0f / 140.0f, 1e-4f);
    // The width already fits, 200 in 200, yet x takes the same factor of about 0.714, so the label
    // keeps its proportions.
    EXPECT_NEAR(label.transform().localScale().x, 100.0f / 140.0f, 1e-4f);
}

}  // namespace
}  // namespace Tollerby::Ui
