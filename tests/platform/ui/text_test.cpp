/*
 * Checks text from markup to pixels: tags and emoji are split into runs, and labels are then laid
 * out, rasterised and drawn as quads. The first tests call the parsers directly. The others place
 * a label through the fixture and build a draw list, after which the label's texture and the
 * quads' bounds can be read. Colour and alignment belong to the quads while the glyphs belong to
 * the texture, and several tests rely on that split. Positions are in screen pixels with y
 * pointing up, so the top of a label has the larger y.
 */
#include "platform/ui/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/ui_draw.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

class TextTest : public UiFixture {
protected:
    // Anchors and pivot are all at the bottom left, so the default label covers x 100 to 500 and y
    // 100 to 200. The position checks in the tests rest on these numbers.
    Text& AddText(const std::string& s, glm::vec2 size = {400, 100}) {
        Text& t = Add("Label", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, size}).AddComponent<Text>();
        t.text = s;
        return t;
    }
    // Builds the list without running a frame. Tests call it again after changing a label, since
    // the texture and the quads are brought up to date here.
    DrawList Draw() {
        DrawList list;
        BuildDrawList(world, list);
        return list;
    }
    // The bounding box of the drawn quads, in pixels.
    static glm::vec4 Extent(const DrawList& l) {
        // The bounds start inside out so that the first vertex replaces both. An empty list would
        // return them that way, with the low corner above the high one.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const DrawVertex& v : l.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // x and y are the left and bottom, z and w the right and top.
        return {lo, hi};
    }
};

TEST(RichText, SizeColourAndBoldTagsNestAndUnknownTagsStayText) {
    const auto spans =
        ParseRichText("a<size=130%>b<color=#ff0000>c</color></size><b>d</b><i>e</i></size>", true);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_FLOAT_EQ(spans[1].sizeScale, 1.3f);
    EXPECT_EQ(spans[2].text, "c");
    EXPECT_FLOAT_EQ(spans[2].sizeScale, 1.3f);
    EXPECT_EQ(*spans[2].color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(spans[3].bold);
    EXPECT_FALSE(spans[3].color.has_value());
    // The italic tag is not known and the last closing size tag has nothing open, so both stay in
    // the text as typed.
    EXPECT_EQ(spans[4].text, "<i>e</i></size>");
    // With the second argument false, no tag is read.
    EXPECT_EQ(ParseRichText("<size=50>x", false)[0].text, "<size=50>x");
}

TEST(RichText, LinkTagsCarryTheirIdQuotedOrNot) {
    const auto spans = ParseRichText(
        "See <link=\"https://a.example/x\">the <b>terms</b></link> or "
        "<link=help>help</link><link=\"\">y</link>",
        true);
    // The bold tag splits the link in two, and both parts must carry the id.
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].link, "");
    EXPECT_EQ(spans[1].text, "the ");
    EXPECT_EQ(spans[1].link, "https://a.example/x");
    EXPECT_EQ(spans[2].link, "https://a.example/x");
    EXPECT_TRUE(spans[2].bold);
    EXPECT_EQ(spans[3].link, "");
    EXPECT_EQ(spans[4].link, "help");
    // An empty id is no link: the tag stays text.
    EXPECT_EQ(spans[5].text, "<link=\"\">y</link>");
}

TEST(RichText, EmojiAreSeparateRunsWithTheirJoiners) {
    const auto runs =
        SplitEmojiRuns("Go \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD now \xE2\x9C\xA8", IsEmojiCodePoint);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Go ");
    EXPECT_TRUE(runs[1].emoji);
    // Eight bytes are two code points of four bytes each, which must stay in one run.
    EXPECT_EQ(runs[1].text.size(), 8u);  // thumbs up with its skin tone
    EXPECT_FALSE(runs[2].emoji);
    EXPECT_TRUE(runs[3].emoji);
}

TEST_F(TextTest, TheLinkUnderAPointIsFoundAcrossItsWordsAndSpaces) {
    // The label's rectangle runs from (100, 100) to (500, 200) on the screen; text from its top left.
    Text& t = AddText("Read <link=\"https://a.example/terms\">the terms</link> now");
    // At this size y = 188, which is 12 px below the label's top, passes through the first line.
    t.fontSize = 24;
    Draw();
    // Walking along the first line: no link, then one run of the link (the space between its
    // words included), then no link again.
    auto walk = [&](float& firstX) {
        std::vector<std::string> runs;
        firstX = -1;
        for (float x = 100; x < 500; x += 1) {
            const std::string id = t.LinkAt({x, 188});
            if (!id.empty() && firstX < 0) firstX = x;
            // Repeated answers are folded into one entry. A gap at the space inside the link would
            // show up as five entries instead of three.
            if (runs.empty() || runs.back() != id) runs.push_back(id);
        }
        return runs;
    };
    float leftStart = 0, rightStart = 0;
    EXPECT_EQ(walk(leftStart), (std::vector<std::string>{"", "https://a.example/terms", ""}));
    // Below the line, and off the label, there is none.
    EXPECT_EQ(t.LinkAt({200, 120}), "");
    EXPECT_EQ(t.LinkAt({200, 400}), "");
    // Right-aligned text takes its link along.
    t.alignment = Text::Alignment::UpperRight;
    // Nothing is drawn after the alignment changes, so LinkAt must work from the label's present
    // fields and not from the last drawing. The same holds for the new text below.
    EXPECT_EQ(walk(rightStart), (std::vector<std::string>{"", "https://a.example/terms", ""}));
    EXPECT_GT(rightStart, leftStart + 100);
    t.text = "<link=end>far right</link>";
    EXPECT_EQ(t.LinkAt({495, 188}), "end");
    EXPECT_EQ(t.LinkAt({105, 188}), "");
}

TEST_F(TextTest, ALabelIsRasterisedOnlyWhenItChanges) {
    Text& t = AddText("1.25K");
    Draw();
    const Image2D* first = t.texture();
    ASSERT_NE(first, nullptr);
    const uint64_t version = first->version;
    t.color = {1, 0, 0, 1};
    t.alignment = Text::Alignment::MiddleCenter;
    Draw();
    // Colour and alignment only change the quads, so both the image and its version stay the same.
    EXPECT_EQ(t.texture(), first);
    EXPECT_EQ(t.texture()->version, version);
    // Setting the same string again must not count as a change.
    t.SetText("1.25K");
    Draw();
    EXPECT_EQ(t.texture(), first);
    t.SetText("1.26K");
    Draw();
    EXPECT_NE(t.texture(), first);
}

TEST_F(TextTest, TextIsDrawnInsideItsRectangleWithItsAlignment) {
    Text& t = AddText("Level 12");
    t.fontSize = 30;
    t.color = {0, 1, 0, 1};
    DrawList list = Draw();
    glm::vec4 e = Extent(list);
    EXPECT_NEAR(e.x, 100, 1.0f);  // left
    // Upper left is the starting alignment, so the text touches the top at 200.
    EXPECT_NEAR(e.w, 200, 1.0f);  // top of the rectangle
    EXPECT_LT(e.z - e.x, 400);
    EXPECT_GT(e.z - e.x, 60);
    EXPECT_EQ(list.vertices[0].color, glm::vec4(0, 1, 0, 1));
    const float width = e.z - e.x;
    t.alignment = Text::Alignment::LowerRight;
    e = Extent(Draw());
    EXPECT_NEAR(e.z, 500, 1.0f);
    EXPECT_NEAR(e.y, 100, 1.0f);
    t.alignment = Text::Alignment::MiddleCenter;
    e = Extent(Draw());
    EXPECT_NEAR((e.x + e.z) * 0.5f, 300, 1.0f);
    // Alignment moves the text without laying it out at another width.
    EXPECT_NEAR(e.z - e.x, width, 0.01f);
    // Something is actually drawn, in the label's colour.
    const Image2D img = RasterizeDrawList(Draw(), 1280, 720, glm::vec4(0, 0, 0, 1));
    float green = 0;
    // The box is still that of the centred text, the same layout that was rasterised. The
    // background is black, so any green comes from the label.
    for (int y = int(e.y); y < int(e.w); ++y)
        for (int x = int(e.x); x < int(e.z); ++x) green = std::max(green, PixelAt(img, x, y).g);
    EXPECT_GT(green, 0.9f);
}

TEST_F(TextTest, LongTextWrapsAtTheRectangleWidthUnlessWrappingIsOff) {
    Text& t = AddText("coins for every block that the builders finish", {200, 300});
    t.fontSize = 20;
    glm::vec4 e = Extent(Draw());
    EXPECT_LE(e.z - e.x, 200.5f);
    const float wrappedHeight = e.w - e.y;
    // Taller than three times the font size, so the text must have broken into several lines.
    EXPECT_GT(wrappedHeight, 3 * 20.0f);
    t.wrap = false;
    e = Extent(Draw());
    // Without wrapping the line runs out past the 200 px rectangle and is not cut at its edge.
    EXPECT_GT(e.z - e.x, 300);
    EXPECT_LT(e.w - e.y, 30);
}

TEST_F(TextTest, SizeTagsEnlargeAndEmojiKeepTheirColours) {
    Text& t = AddText("x", {400, 200});
    t.fontSize = 20;
    const float plain = t.preferredSize().y;
    t.SetText("x<size=200%>y</size>");
    // The line grows with its largest glyphs: one part at 200% makes it about twice as high.
    EXPECT_NEAR(t.preferredSize().y / plain, 2.0f, 0.15f);

    t.SetText("Gift \xF0\x9F\x8E\x81");  // a wrapped present
    const DrawList list = Draw();
    ASSERT_EQ(list.vertices.size(), 8u);  // the word and the emoji
    // Vertex 4 begins the emoji's quad. It is white so that the texture's own colours come through
    // untinted.
    EXPECT_EQ(list.vertices[4].color, glm::vec4(1, 1, 1, 1));
    // The emoji's texels are coloured, not white coverage.
    const Image2D* tex = t.texture();
    bool coloured = false;
    // Only nearly opaque texels count, because a transparent one may hold dark values without
    // showing any colour.
    for (size_t i = 0; i < tex->rgba.size() && !coloured; i += 4)
        coloured = tex->rgba[i + 3] > 200 &&
                   (tex->rgba[i] < 200 || tex->rgba[i + 1] < 200 || tex->rgba[i + 2] < 200);
    EXPECT_TRUE(coloured);
}

TEST_F(TextTest, GlyphsKeepOneByteOfCoverageUntilTheLabelHoldsAnEmoji) {
    Text& t = AddText("Coverage");
    const DrawList list = Draw();
    const Image2D* plain = t.texture();
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(plain->whiteWithAlpha());
    // One byte for each texel, against four once the colours have to be kept.
    EXPECT_EQ(plain->alpha.size(), plain->texelCount());
    EXPECT_GT(*std::max_element(plain->alpha.begin(), plain->alpha.end()), 200) << "the glyphs are there";
    // The label on the CPU rasteriser looks as it did with four bytes a texel: white of the same
    // alphas.
    Image2D white = *plain;
    // Moves the copy to the four-byte form: white with the same alphas, and the one-byte store
    // emptied so that only rgba is left to draw from.
    white.rgba.clear();
    for (uint8_t a : plain->alpha) white.rgba.insert(white.rgba.end(), {255, 255, 255, a});
    white.alpha.clear();
    // The copied list differs from the first only in the commands that used the label's texture.
    DrawList asWhite = list;
    for (DrawCommand& c : asWhite.commands)
        if (c.texture.get() == plain) c.texture = std::make_shared<const Image2D>(white);
    const glm::vec4 clear(0.1f, 0.2f, 0.3f, 1.0f);
    // Compared byte for byte, so the one-byte path must also round just as the other does.
    EXPECT_EQ(RasterizeDrawList(list, 640, 360, clear).rgba,
              RasterizeDrawList(asWhite, 640, 360, clear).rgba);

    t.SetText("Coverage \xF0\x9F\x8E\x81");
    Draw();
    ASSERT_NE(t.texture(), nullptr);
    EXPECT_FALSE(t.texture()->whiteWithAlpha()) << "an emoji needs its colours";
    EXPECT_EQ(t.texture()->rgba.size(), t.texture()->texelCount() * 4);
    t.SetText("Coverage again");
    Draw();
    // The label goes back to one byte a texel when the emoji is gone.
    EXPECT_TRUE(t.texture()->whiteWithAlpha());
}

TEST_F(TextTest, AMissingFontIsReportedOnceAndTheDefaultFontIsUsed) {
    // Set up before the first drawing, as that is when the missing font could first be reported.
    log::Capture capture;
    Text& a = AddText("fallback");
    a.font = "NoSuchFont";
    Text& b = AddText("again");
    b.font = "NoSuchFont";
    Draw();
    Draw();
    // Two labels drawn twice give one message, so it is counted by font name and not by label or
    // drawing.
    EXPECT_EQ(capture.Matching("NoSuchFont").size(), 1u);
    ASSERT_NE(a.texture(), nullptr);
    EXPECT_GT(a.preferredSize().x, 10.0f);
}

TEST_F(TextTest, TextStaysSharpAtTwiceTheResolution) {
    auto& scaler = canvasObject->AddComponent<CanvasScaler>();
    // The reference matches the first screen size, so the scale is 1 at first and 2 after the
    // resize.
    scaler.referenceResolution = {1280, 720};
    Text& t = AddText("Sharp");
    Draw();
    const int w1 = t.texture()->width;
    screen().SetSize(2560, 1440);
    Draw();
    // The texture itself doubles, so the glyphs are drawn anew at the larger size and not
    // stretched. The 3 texels of slack allow for rounding and hinting.
    EXPECT_NEAR(t.texture()->width, 2 * w1, 3);
}

}  // namespace
}  // namespace engine::ui::testing
