#include "ui/skewed_image.hpp"

#include <gtest/gtest.h>

#include "platform/ui/ui_draw.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class SkewedImageTest : public testing::WidgetTest {};

TEST_F(SkewedImageTest, ASkewedImageLeansAboutItsPivot) {
    // 100 × 100 at the screen's centre: pixels 590..690 × 310..410.
    auto& image = AddUi("Tag").AddComponent<SkewedImage>();
    image.skewX = 45.0f;
    engine::ui::DrawList list;
    engine::ui::BuildDrawList(*world, list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // tan 45° = 1: the top moves right by half the height, the bottom left by as much.
    EXPECT_NEAR(list.vertices[0].position.x, 590.0f - 50.0f, 1e-3f);  // lower left
    EXPECT_NEAR(list.vertices[1].position.x, 590.0f + 50.0f, 1e-3f);  // upper left
    EXPECT_NEAR(list.vertices[1].position.y, 410.0f, 1e-3f);
}

}  // namespace
}  // namespace Tollerby::Ui
