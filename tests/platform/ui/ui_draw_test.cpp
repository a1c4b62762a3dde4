/*
 * Lays out UI objects in a test world, has BuildDrawList turn them into vertices and draw
 * commands, and checks that geometry against positions worked out by hand. Where coverage,
 * blending or clipping matters, the list is also rasterized into an image and single pixels are
 * read or counted. Draw() runs no world frame, so each list shows the components as they stand at
 * that call. Tests change a component and draw again to compare. The objects come from the shared
 * UI fixture, whose screen is 1280×720 unless a test resizes it.
 */
#include "platform/ui/ui_draw.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/sprite.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

class UiDrawTest : public UiFixture {
protected:
    DrawList Draw() {
        DrawList list;
        BuildDrawList(world, list);
        return list;
    }
    // Pixels of the drawn list whose alpha is above one half.
    int Covered(const DrawList& list) {
        // The image has the fixture's default screen size, so one image pixel is one screen pixel.
        // The clear colour is fully transparent, so the background never counts.
        const Image2D img = RasterizeDrawList(list, 1280, 720, glm::vec4(0.0f));
        int n = 0;
        // Index 3 is the first alpha byte of the RGBA data, and each step of 4 reaches the next
        // pixel's alpha.
        for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 127;
        return n;
    }
    // Anchors and pivot are all at the lower left, so the position is the lower left corner
    // itself. The box runs from (100, 50) to (300, 150) and covers 20,000 pixels.
    const Box kBox{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100}};
};

TEST_F(UiDrawTest, ImagesAreQuadsInScreenPixelsInChildOrder) {
    Image& back = AddImage("Back", kBox);
    back.color = {1, 0, 0, 1};
    // Anchors from 0 to 1 with no extra size stretch the group over the whole canvas, so kBox
    // inside it lands on the same pixels as "Back".
    SceneObject& group = Add("Group", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    group.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& front = AddImage("Front", kBox, &group);
    front.color = {0, 0, 1, 0.8f};
    const DrawList list = Draw();
    // Two quads of four vertices. The group has no image and adds none.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].position, glm::vec2(100, 50));
    // Vertex 2 is the corner opposite vertex 0: 100 + 200 and 50 + 100.
    EXPECT_EQ(list.vertices[2].position, glm::vec2(300, 150));
    EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));
    // The later sibling's subtree comes after, faded by its group.
    EXPECT_EQ(list.vertices[4].color, glm::vec4(0, 0, 1, 0.4f));
    // Both plain rectangles sample the atlas white: one batch.
    ASSERT_EQ(list.commands.size(), 1u);
    // Two triangles per quad make six indices, and two quads make twelve.
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.commands[0].texture, world.services().sprites().atlasTexture());

    const Image2D img = RasterizeDrawList(list, 1280, 720, glm::vec4(0, 0, 0, 1));
    const glm::vec4 mid = PixelAt(img, 200, 100);
    // The front's alpha is 0.8 × 0.5 = 0.4, so blending over red leaves 1 × (1 - 0.4) = 0.6 red
    // and adds 0.4 blue.
    EXPECT_NEAR(mid.r, 0.6f, 0.01f);
    EXPECT_NEAR(mid.b, 0.4f, 0.01f);
    // One pixel left of the box's edge at x = 100, so the clear colour must be untouched there.
    EXPECT_EQ(PixelAt(img, 99, 100), glm::vec4(0, 0, 0, 1));

    // A hidden group draws nothing.
    group.GetComponent<CanvasGroup>()->alpha = 0.0f;
    // Only the four vertices of "Back" remain; the front quad is left out of the list rather than
    // drawn with zero alpha.
    EXPECT_EQ(Draw().vertices.size(), 4u);
}

TEST_F(UiDrawTest, AMissingSpriteIsReportedOnceAndDrawsAPlainRectangle) {
    log::Capture capture;
    Image& a = AddImage("A", kBox);
    a.sprite = "no_such_icon";
    Image& b = AddImage("B", kBox);
    b.sprite = "no_such_icon";
    const DrawList list = Draw();
    // The second draw meets the missing name again. Two images over two draws make four lookups,
    // yet one message is expected.
    Draw();
    EXPECT_EQ(capture.Matching("no_such_icon").size(), 1u);
    EXPECT_EQ(capture.CountErrors(), 1u);
    ASSERT_EQ(list.vertices.size(), 8u);
    // The fallback takes its texture coordinates from the atlas's white sprite, so the rectangle
    // shows its plain colour. x and y are the corner that belongs to vertex 0.
    const glm::vec4 white = world.services().sprites().White()->uv;
    EXPECT_EQ(list.vertices[0].uv, glm::vec2(white.x, white.y));
}

TEST_F(UiDrawTest, EveryGameIconIsInTheAtlas) {
    const auto names = world.services().sprites().IconNames();
    for (const char* n :
         {"coin",       "crystal",     "star",        "star_empty",      "arrow_up",     "arrow_down",
          "arrow_left", "arrow_right", "lock",        "finger",          "worker_count", "worker_speed",
          "package",    "worker_tier", "unit_income", "offline_earning", "megaphone",    "dog",
          "drone",      "panel",       "button"})
        EXPECT_TRUE(names.count(n)) << n;
}

TEST_F(UiDrawTest, IconsAreRedrawnAtTheScreensPixelSize) {
    Image& coin = AddImage("Coin", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 64}});
    coin.sprite = "coin";
    Draw();
    const auto small = world.services().sprites().Find("coin");
    // The uv span is a fraction of the texture, so multiplying by the texture width gives the
    // icon's width in texels. It is worked out before the next Draw(), which is expected to change
    // the icon's size.
    const float w1 = (small->uv.z - small->uv.x) * float(small->texture->width);
    auto& scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    // Twice the reference resolution on both axes gives a canvas scale of 2, whichever axis the
    // scaler follows.
    screen().SetSize(2560, 1440);
    const DrawList list = Draw();
    const auto big = world.services().sprites().Find("coin");
    const float w2 = (big->uv.z - big->uv.x) * float(big->texture->width);
    // One texel per screen pixel at both sizes: the 64-unit coin is 128 texels wide at 2×.
    EXPECT_GE(w1, 64.0f);
    EXPECT_NEAR(w2, 128.0f, 0.5f);
    EXPECT_EQ(list.vertices[2].position, glm::vec2(128, 128));
}

TEST_F(UiDrawTest, FilledImagesCoverTheirFillAmount) {
    Image& bar = AddImage("Bar", kBox);
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    DrawList list = Draw();
    // A quarter of the 200-pixel width is 50, so the right edge moves to 100 + 50 = 150 while the
    // full height stays.
    EXPECT_EQ(list.vertices[2].position, glm::vec2(150, 150));
    bar.fillOrigin = 1;
    list = Draw();
    // Origin 1 fills from the right, so the left edge moves to 300 - 50 = 250.
    EXPECT_EQ(list.vertices[0].position, glm::vec2(250, 50));
    // Radial fills: half the rectangle at 0.5, three quarters at 0.75, nothing at 0.
    bar.fillMethod = Image::FillMethod::Radial360;
    struct Case {
        float fill;
        int origin;
        bool clockwise;
        // Expected covered part of the rectangle's area, from 0 to 1.
        float share;
    };
    for (const Case& c :
         {Case{0.5f, 0, true, 0.5f}, Case{0.75f, 2, false, 0.75f}, Case{0.125f, 1, true, 0.125f},
          Case{0.0f, 0, true, 0.0f}, Case{1.0f, 0, true, 1.0f}}) {
        bar.SetFillAmount(c.fill);
        bar.fillOrigin = c.origin;
        bar.fillClockwise = c.clockwise;
        // Dividing by the box's 20,000 pixels gives the share, with 200 pixels of slack for the
        // slanted edges. The 0.125 case expects 2,500 pixels; in this 2:1 box, a sweep of 45 real
        // degrees from the middle of a side would cover 1,250 or 3,750 instead.
        EXPECT_NEAR(Covered(Draw()) / 20000.0, c.share, 0.01) << c.fill;
    }
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirCornersAndMasksClipTheirChildren) {
    Image& panel = AddImage("Panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200}});
    panel.sprite = "panel";
    panel.type = Image::Type::Sliced;
    DrawList list = Draw();
    ASSERT_EQ(list.vertices.size(), 36u);  // nine quads
    // The first corner quad keeps its 18-unit border.
    EXPECT_EQ(list.vertices[2].position, glm::vec2(18, 18));

    panel.sceneObject().AddComponent<RectMask>();
    // The child spans (300, 100) to (600, 400), so only x 300 to 400 and y 100 to 200 lie inside
    // the panel.
    AddImage("Inside", {{0, 0}, {0, 0}, {0, 0}, {300, 100}, {300, 300}}, &panel.sceneObject());
    list = Draw();
    // The clip state differs between panel and child, so they cannot share a batch. The mask clips
    // the children and leaves the panel's own command unclipped.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FALSE(list.commands[0].clip);
    EXPECT_TRUE(list.commands[1].clip);
    EXPECT_EQ(list.commands[1].clipRect, glm::vec4(0, 0, 400, 200));
    // Clipped pixels are not drawn, and not hit either.
    const Image2D img = RasterizeDrawList(list, 1280, 720, glm::vec4(0.0f));
    EXPECT_EQ(PixelAt(img, 500, 300).a, 0.0f);
    EXPECT_GT(PixelAt(img, 350, 150).a, 0.0f);
    // This point is inside the child's rectangle but outside the panel, so the mask alone decides
    // the result.
    EXPECT_EQ(RaycastUi(world, {500, 300}), nullptr);
    // Both rectangles contain this point, and the child wins because it is drawn over the panel.
    EXPECT_EQ(RaycastUi(world, {350, 150})->sceneObject().name(), "Inside");
}

}  // namespace
}  // namespace engine::ui::testing
