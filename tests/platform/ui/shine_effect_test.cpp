/*
 * Checks that a shine effect writes its band into the vertices of its own graphic and leaves the
 * child icon alone. The values are followed from the component through the draw list into the
 * batch that feeds the textured shader.
 */
#include "platform/ui/shine_effect.hpp"

#include <gtest/gtest.h>

#include "platform/gfx/ui_batch.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace engine::ui {
namespace {

class ShineEffectTest : public testing::UiFixture {};

TEST_F(ShineEffectTest, TheShiningGraphicCarriesTheBandAlongItsDiagonalAndItsChildrenDoNot) {
    // A 200 × 100 button at the screen's centre (pixels 540..740 × 310..410) with an icon inside.
    Image& button = AddImage("Button", {.size = {200.0f, 100.0f}});
    AddImage("Icon", {.size = {40.0f, 40.0f}}, &button.sceneObject());
    auto& shine = button.sceneObject().AddComponent<ShineEffect>();
    shine.width = 0.25f;
    shine.brightness = 0.5f;
    shine.effectFactor = 0.5f;
    DrawList list;
    BuildDrawList(world, list);
    // Two quads of four vertices, the button's first and then the icon's; the loops below index by
    // that order.
    ASSERT_EQ(list.vertices.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        const DrawVertex& v = list.vertices[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(v.shine.x, 0.5f) << "half way: the band's centre on the middle of the diagonal";
        EXPECT_FLOAT_EQ(v.shine.y, 0.25f);
        EXPECT_FLOAT_EQ(v.shine.z, 0.5f);
        // The mean of the x and y fractions across the button: 0 at the bottom left corner, 0.5 at
        // the other two, 1 at the top right.
        const float along = ((v.position.x - 540.0f) / 200.0f + (v.position.y - 310.0f) / 100.0f) * 0.5f;
        EXPECT_NEAR(v.shine.w, along, 1e-4f);
    }
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(list.vertices[i].shine.z, 0.0f) << "the icon does not shine";

    // The batch keeps the shining quad's own vertices for the textured shader.
    UiBatch batch;
    // A vertex with normal.z above 0 counts as shining here.
    batch.Build(list);
    bool shiningTextured = false;
    for (const UiBatch::Run& run : batch.runs())
        for (uint32_t k = run.firstIndex; k < run.firstIndex + run.indexCount; ++k)
            if (batch.vertices()[batch.indices()[k]].normal.z > 0.0f)
                shiningTextured = shiningTextured || run.textured;
    EXPECT_TRUE(shiningTextured);

    shine.effectFactor = 0.0f;
    // The same list is used again, so building must replace its contents; with appending, the
    // first vertex would still hold 0.5.
    BuildDrawList(world, list);
    EXPECT_FLOAT_EQ(list.vertices[0].shine.x, -0.25f) << "at 0 the band waits just before the corner";
}

}  // namespace
}  // namespace engine::ui
