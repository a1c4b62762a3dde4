#include "platform/ui/font_library.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text_raster.hpp"

namespace engine::ui {
namespace {

// A label of one word in several sizes, one span each: 10 px, 11 px, ...
std::string LabelOfSizes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<size=" + std::to_string(10 + i) + ">Ab</size>";
    return text;
}

TextLayout Rasterise(FontLibrary& fonts, const std::string& text, float size = 12.0f) {
    TextStyle style;
    style.fontSize = size;
    TextLayout layout;
    EXPECT_TRUE(RasterizeText(fonts, text, style, layout));
    return layout;
}

TEST(FontLibraryTest, OnlyTheFontsUsedLastStayOpen) {
    FontLibrary fonts("");
    for (int px = 10; px < 30; ++px) {
        fonts.BeginLabel();
        ASSERT_NE(fonts.Get("", false, px), nullptr) << px;
    }
    EXPECT_EQ(fonts.openCount(), FontLibrary::kKeptOpen);
    EXPECT_EQ(fonts.openings(), 20u);
    // The ones asked for last are still open: asking again opens nothing.
    fonts.BeginLabel();
    for (int px = 22; px < 30; ++px) fonts.Get("", false, px);
    EXPECT_EQ(fonts.openings(), 20u);
    // One asked for long ago is opened again, in place of the one used longest ago (22).
    fonts.BeginLabel();
    fonts.Get("", false, 10);
    EXPECT_EQ(fonts.openings(), 21u);
    fonts.Get("", false, 23);
    EXPECT_EQ(fonts.openings(), 21u);
    fonts.Get("", false, 22);
    EXPECT_EQ(fonts.openings(), 22u);
    EXPECT_EQ(fonts.openCount(), FontLibrary::kKeptOpen);
}

TEST(FontLibraryTest, ALabelKeepsEveryFontItAskedForOpenUntilTheNextOne) {
    FontLibrary fonts("");
    const int sizes = static_cast<int>(FontLibrary::kKeptOpen) + 4;
    const TextLayout layout = Rasterise(fonts, LabelOfSizes(sizes));
    // Each span was measured and drawn with its own font, none closed under it.
    ASSERT_EQ(layout.pieces.size(), static_cast<size_t>(sizes));
    for (size_t i = 1; i < layout.pieces.size(); ++i)
        EXPECT_GT(layout.pieces[i].size.y, layout.pieces[i - 1].size.y) << i;
    EXPECT_GE(fonts.openCount(), static_cast<size_t>(sizes));
    // The next label closes what it does not use.
    Rasterise(fonts, "x");
    EXPECT_LE(fonts.openCount(), FontLibrary::kKeptOpen);
}

TEST(FontLibraryTest, AFontClosedAndOpenedAgainDrawsTheSameGlyphs) {
    FontLibrary fonts("");
    const TextLayout first = Rasterise(fonts, "Ramble 1.25K", 17.0f);
    ASSERT_NE(first.texture, nullptr);
    // Enough other sizes to close the 17 px font.
    for (int px = 30; px < 30 + static_cast<int>(FontLibrary::kKeptOpen) + 2; ++px) {
        fonts.BeginLabel();
        fonts.Get("", false, px);
    }
    const TextLayout again = Rasterise(fonts, "Ramble 1.25K", 17.0f);
    ASSERT_NE(again.texture, nullptr);
    EXPECT_EQ(again.size, first.size);
    EXPECT_EQ(again.texture->alpha, first.texture->alpha);
}

}  // namespace
}  // namespace engine::ui
