#include "platform/gfx/ui_batch.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace engine {
namespace {

// An 8 x 8 image: a plain 4 x 4 middle (texels 2..5) inside a border of other colours, like a
// sliced panel's sprite.
std::shared_ptr<ui::Image2D> Panel(uint32_t middle) {
    auto image = std::make_shared<ui::Image2D>();
    image->width = image->height = 8;
    image->rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            const uint32_t c = inside ? middle : 0xff000000u | static_cast<uint32_t>(x * 30 + y * 7);
            for (int k = 0; k < 4; ++k) image->rgba[(y * 8 + x) * 4 + k] = static_cast<uint8_t>(c >> (8 * k));
        }
    return image;
}

// A quad over pixels [x, x + 10] x [0, 10] showing uv [u0, u1]^2.
void Quad(ui::DrawList& list, float x, float u0, float u1, glm::vec4 color = glm::vec4(1.0f)) {
    const uint32_t base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({{x, 0}, {u0, u0}, color});
    list.vertices.push_back({{x + 10, 0}, {u1, u0}, color});
    list.vertices.push_back({{x + 10, 10}, {u1, u1}, color});
    list.vertices.push_back({{x, 10}, {u0, u1}, color});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

TEST(UiBatchTest, TrianglesThatCanOnlyMeetOneColourAreDrawnPlainInOrder) {
    const uint32_t middle = 0xff3264c8u;  // r 200, g 100, b 50, opaque
    auto panel = Panel(middle);
    ui::DrawList list;
    // The middle only (linear filtering included), the border, the middle half transparent.
    Quad(list, 0, 3.0f / 8, 5.0f / 8, {1.0f, 128.0f / 255.0f, 1.0f, 1.0f});
    Quad(list, 20, 0.0f, 1.0f);
    Quad(list, 40, 3.0f / 8, 5.0f / 8, {1, 1, 1, 0.5f});
    // Its last pixel centre reaching past the centre of the last plain texel: filtering there
    // reads the border neighbour.
    Quad(list, 60, 3.0f / 8, 6.0f / 8);
    list.commands.push_back({panel, 0, 24});
    // No texture at all.
    Quad(list, 80, 0, 1, {0, 0, 1, 1});
    list.commands.push_back({nullptr, 24, 6});

    UiBatch batch;
    batch.Build(list);
    struct Expected {
        uint32_t first, count;
        bool textured, opaque;
    };
    // The four rectangles do not overlap: their plain parts go first in one run (blended, as
    // one of them is half transparent), then the textured ones.
    const Expected runs[] = {{0, 12, false, false}, {12, 12, true, false}, {24, 6, false, true}};
    ASSERT_EQ(batch.runs().size(), std::size(runs));
    for (size_t i = 0; i < std::size(runs); ++i) {
        const UiBatch::Run& r = batch.runs()[i];
        EXPECT_EQ(r.command, i < 2 ? 0u : 1u) << i;
        EXPECT_EQ(r.firstIndex, runs[i].first) << i;
        EXPECT_EQ(r.indexCount, runs[i].count) << i;
        EXPECT_EQ(r.textured, runs[i].textured) << i;
        EXPECT_EQ(r.opaque, runs[i].opaque) << i;
    }
    auto colourOf = [&](uint32_t index) { return batch.vertices()[batch.indices()[index]].color; };
    // Texture times vertex colour: green halved.
    EXPECT_EQ(colourOf(0), 0xff3232c8u);
    EXPECT_EQ(colourOf(6) >> 24, 128u);
    EXPECT_EQ(colourOf(6) & 0xffffffu, middle & 0xffffffu);
    EXPECT_EQ(colourOf(24), 0xffff0000u) << "no texture: the vertex colour";
    // Textured runs keep the list's own vertices.
    EXPECT_EQ(batch.indices()[12], list.indices[6]);
    EXPECT_EQ(batch.vertices()[batch.indices()[12]].uv, list.vertices[list.indices[6]].uv);
}

TEST(UiBatchTest, ChangedPixelsAreLookedAtAgain) {
    auto panel = Panel(0xff3264c8u);
    ui::DrawList list;
    Quad(list, 0, 3.0f / 8, 5.0f / 8);
    list.commands.push_back({panel, 0, 6});
    UiBatch batch;
    batch.Build(list);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_FALSE(batch.runs()[0].textured);
    panel->rgba[(4 * 8 + 4) * 4] = 7;  // one texel of the middle changes
    ++panel->version;
    batch.Build(list);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_TRUE(batch.runs()[0].textured);
}

// A 1 x 8 image, a column whose texels change upwards: 0, 0, 0, 80, 160, 240, 240, 240 in red.
std::shared_ptr<ui::Image2D> Ramp() {
    auto image = std::make_shared<ui::Image2D>();
    image->width = 1;
    image->height = 8;
    const uint8_t red[] = {0, 0, 0, 80, 160, 240, 240, 240};
    for (uint8_t r : red) image->rgba.insert(image->rgba.end(), {r, 0, 0, 255});
    return image;
}

TEST(UiBatchTest, TexelsChangingOneWayBecomePlainStripsBetweenTexelCentres) {
    ui::DrawList list;
    // 40 pixels wide, 80 high, the whole ramp: a texel every 10 pixels, centres at 5, 15, ...
    const uint32_t base = 0;
    list.vertices.push_back({{0, 0}, {0, 0}, glm::vec4(1.0f)});
    list.vertices.push_back({{0, 80}, {0, 1}, glm::vec4(1.0f)});
    list.vertices.push_back({{40, 80}, {1, 1}, glm::vec4(1.0f)});
    list.vertices.push_back({{40, 0}, {1, 0}, glm::vec4(1.0f)});
    list.indices = {base, base + 1, base + 2, base, base + 2, base + 3};
    list.commands.push_back({Ramp(), 0, 6});
    UiBatch batch;
    batch.Build(list);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_FALSE(batch.runs()[0].textured);
    EXPECT_TRUE(batch.runs()[0].opaque);
    // Where the blend runs straight (the flat ends, the even ramp) no cut is needed: the strips
    // end at 0, 25 (the last flat centre), 55 (the first flat one at the top) and 80.
    std::set<float> cuts;
    for (uint32_t i = 0; i < batch.runs()[0].indexCount; ++i) {
        const GpuVertex& v = batch.vertices()[batch.indices()[i]];
        cuts.insert(v.position.y);
        const float expected = v.position.y <= 25 ? 0 : v.position.y >= 55 ? 240 : (v.position.y - 25) * 8;
        EXPECT_NEAR(static_cast<float>(v.color & 0xffu), expected, 0.5f) << "at " << v.position.y;
        EXPECT_TRUE(v.position.x == 0 || v.position.x == 40) << "strips span the rectangle";
    }
    EXPECT_EQ(cuts, (std::set<float>{0, 25, 55, 80}));
}

TEST(UiBatchTest, OverlappingRectanglesKeepTheirOrder) {
    auto panel = Panel(0xff3264c8u);
    ui::DrawList list;
    // A textured rectangle, then a plain one over it, then a textured one beside both.
    Quad(list, 0, 0.0f, 1.0f);
    Quad(list, 5, 3.0f / 8, 5.0f / 8);
    Quad(list, 30, 0.0f, 1.0f);
    list.commands.push_back({panel, 0, 18});
    UiBatch batch;
    batch.Build(list);
    ASSERT_EQ(batch.runs().size(), 3u);
    EXPECT_TRUE(batch.runs()[0].textured) << "the one underneath first";
    EXPECT_FALSE(batch.runs()[1].textured);
    EXPECT_TRUE(batch.runs()[2].textured);
    EXPECT_EQ(batch.runs()[2].indexCount, 6u);
}

// A quad over pixels [x0, x1] x [y0, y1] showing the middle of the panel only.
void Middle(ui::DrawList& list, float x0, float y0, float x1, float y1, glm::vec4 color) {
    const uint32_t base = static_cast<uint32_t>(list.vertices.size());
    const float u0 = 3.0f / 8, u1 = 5.0f / 8;
    list.vertices.push_back({{x0, y0}, {u0, u0}, color});
    list.vertices.push_back({{x0, y1}, {u0, u1}, color});
    list.vertices.push_back({{x1, y1}, {u1, u1}, color});
    list.vertices.push_back({{x1, y0}, {u1, u0}, color});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

TEST(UiBatchTest, APlainRectangleLeavesOutWhatOpaqueOnesDrawnLaterHide) {
    auto panel = Panel(0xff3264c8u);
    ui::DrawList list;
    // A half-transparent backdrop, two opaque cards on it (the second in a later command), and
    // a half-transparent one that does not hide what is under it.
    Middle(list, 0, 0, 100, 50, {1, 1, 1, 0.5f});
    Middle(list, 10, 10, 40, 40, glm::vec4(1.0f));
    list.commands.push_back({panel, 0, 12});
    Middle(list, 60, 10, 90, 40, glm::vec4(1.0f));
    Middle(list, 45, 10, 55, 40, {1, 1, 1, 0.5f});
    list.commands.push_back({panel, 12, 12});
    UiBatch batch;
    batch.Build(list);
    // The pixels each colour covers, from the triangles' areas.
    double backdrop = 0, opaque = 0;
    for (const UiBatch::Run& r : batch.runs())
        for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; i += 3) {
            const GpuVertex* v[3];
            for (int k = 0; k < 3; ++k) v[k] = &batch.vertices()[batch.indices()[i + k]];
            const glm::vec3 e1 = v[1]->position - v[0]->position, e2 = v[2]->position - v[0]->position;
            const double area = std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5;
            if ((v[0]->color >> 24) == 0xffu)
                opaque += area;
            else if (r.command == 0)
                backdrop += area;
        }
    EXPECT_DOUBLE_EQ(opaque, 2 * 30 * 30);
    EXPECT_DOUBLE_EQ(backdrop, 100 * 50 - 2 * 30 * 30)
        << "the backdrop less both cards, not less the see-through one";
}

// An upright rectangle over pixels [x0, x1] x [y0, y1] in one colour, no texture.
void Rect(ui::DrawList& list, glm::vec4 r, glm::vec4 color) {
    const uint32_t base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({{r.x, r.y}, {0, 0}, color});
    list.vertices.push_back({{r.z, r.y}, {1, 0}, color});
    list.vertices.push_back({{r.z, r.w}, {1, 1}, color});
    list.vertices.push_back({{r.x, r.w}, {0, 1}, color});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.commands.push_back({nullptr, static_cast<uint32_t>(list.indices.size() - 6), 6});
}

TEST(UiBatchTest, RowsCoveredFromSideToSideByOpaqueRectanglesAreCounted) {
    // A 100 x 50 screen, y up. Each case: rectangles (opaque unless said), rows covered from the
    // bottom and from the top.
    struct Case {
        const char* what;
        std::vector<std::pair<glm::vec4, float>> rects;  // x0, y0, x1, y1; alpha
        int bottom, top;
    };
    const Case cases[] = {
        {"a bottom bar", {{{0, 0, 100, 12}, 1}}, 12, 0},
        {"a bar reaching past the sides, top edge between rows", {{{-5, 0, 105, 12.5f}, 1}}, 12, 0},
        {"two halves side by side, one taller", {{{0, 0, 50, 10}, 1}, {{50, 0, 100, 20}, 1}}, 10, 0},
        {"stacked bars, the upper one half a row apart",
         {{{0, 0, 100, 10}, 1}, {{0, 9.5f, 100, 30}, 1}},
         30,
         0},
        {"a gap of a column", {{{0, 0, 49, 10}, 1}, {{50, 0, 100, 10}, 1}}, 0, 0},
        {"a bar not quite opaque", {{{0, 0, 100, 10}, 0.94f}}, 0, 0},
        {"a bar above the bottom edge", {{{0, 2, 100, 10}, 1}}, 0, 0},
        {"bars at both edges", {{{0, 0, 100, 5}, 1}, {{0, 42, 100, 50}, 1}}, 5, 8},
        {"the whole screen", {{{0, 0, 100, 50}, 1}}, 50, 50},
    };
    for (const Case& c : cases) {
        ui::DrawList list;
        for (const auto& [r, alpha] : c.rects) Rect(list, r, {0.2f, 0.4f, 0.6f, alpha});
        UiBatch batch;
        batch.Build(list);
        EXPECT_EQ(batch.CoveredRows(100, 50, false), c.bottom) << c.what;
        EXPECT_EQ(batch.CoveredRows(100, 50, true), c.top) << c.what;
    }

    // A rectangle drawn clipped may show less than it spans: it covers nothing.
    ui::DrawList list;
    Rect(list, {0, 0, 100, 10}, glm::vec4(1.0f));
    list.commands.back().clip = true;
    list.commands.back().clipRect = {0, 0, 100, 10};
    UiBatch batch;
    batch.Build(list);
    EXPECT_EQ(batch.CoveredRows(100, 50, false), 0);
}

// The same pictures as one byte of coverage each and as white texels of those alphas.
std::pair<std::shared_ptr<ui::Image2D>, std::shared_ptr<ui::Image2D>> BothForms(
    int w, int h, const std::vector<uint8_t>& a) {
    auto coverage = std::make_shared<ui::Image2D>(), white = std::make_shared<ui::Image2D>();
    coverage->width = white->width = w;
    coverage->height = white->height = h;
    coverage->alpha = a;
    for (uint8_t v : a) white->rgba.insert(white->rgba.end(), {255, 255, 255, v});
    return {coverage, white};
}

TEST(UiBatchTest, AnImageOfCoverageIsBatchedAsItsWhiteTexelsWouldBe) {
    // An 8 x 8 panel with a plain middle of alpha 128, and a column ramping up in alpha: the
    // plain middle, the strips and the textured border must come out the same either way.
    std::vector<uint8_t> panel(64), ramp = {0, 0, 0, 80, 160, 240, 240, 240};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            panel[size_t(y * 8 + x)] =
                x >= 2 && x <= 5 && y >= 2 && y <= 5 ? 128 : static_cast<uint8_t>(x * 30 + y * 7);
    const auto [panelA, panelW] = BothForms(8, 8, panel);
    const auto [rampA, rampW] = BothForms(1, 8, ramp);
    auto build = [&](const std::shared_ptr<ui::Image2D>& p, const std::shared_ptr<ui::Image2D>& r) {
        ui::DrawList list;
        Quad(list, 0, 3.0f / 8, 5.0f / 8, {1.0f, 0.5f, 0.25f, 1.0f});
        Quad(list, 20, 0.0f, 1.0f);
        list.commands.push_back({p, 0, 12});
        Quad(list, 40, 0.0f, 1.0f);
        list.commands.push_back({r, 12, 6});
        UiBatch batch;
        batch.Build(list);
        return batch;
    };
    const UiBatch a = build(panelA, rampA), w = build(panelW, rampW);
    ASSERT_EQ(a.runs().size(), w.runs().size());
    for (size_t i = 0; i < a.runs().size(); ++i) {
        EXPECT_EQ(a.runs()[i].firstIndex, w.runs()[i].firstIndex) << i;
        EXPECT_EQ(a.runs()[i].indexCount, w.runs()[i].indexCount) << i;
        EXPECT_EQ(a.runs()[i].textured, w.runs()[i].textured) << i;
    }
    ASSERT_EQ(a.indices(), w.indices());
    ASSERT_EQ(a.vertices().size(), w.vertices().size());
    for (size_t i = 0; i < a.vertices().size(); ++i) {
        EXPECT_EQ(a.vertices()[i].color, w.vertices()[i].color) << i;
        EXPECT_EQ(a.vertices()[i].position, w.vertices()[i].position) << i;
    }
    // Not a trivial agreement: the middle became plain white at half alpha times the tint, and
    // the ramp became strips.
    ASSERT_GE(a.runs().size(), 2u);
    EXPECT_FALSE(a.runs()[0].textured);
    EXPECT_EQ(a.vertices()[a.indices()[0]].color, 0x804080ffu);
}

}  // namespace
}  // namespace engine
