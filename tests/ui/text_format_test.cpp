/*
 * Checks number formatting from two sides: what text comes out of good and bad patterns, and how
 * often a bad one is logged. A bad pattern is not an error for the caller; it appears unchanged
 * and leaves a warning.
 */
#include "ui/text_format.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Ui {
namespace {

struct FormatCase {
    const char* name;
    const char* format;
    const char* expected;
    bool good;
};

class TextFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TextFormatTest, WritesTheNumbersOrTheRawFormat) {
    const FormatCase& c = GetParam();
    engine::log::SetConsoleOutput(false);
    engine::log::Capture log;
    // Old content that has to be replaced in the good cases and the bad ones alike.
    std::string out = "old text";
    // Three values, so places 0 to 2 exist and {3} is already out of range.
    EXPECT_EQ(FormatInto(out, c.format, {12, 2500000, -3}), c.good);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(log.Matching("shown as written").size(), c.good ? 0u : 1u);
}

// Doubled braces stand for one: in {{{0}}} the outer pairs become { and }, the inner {0} becomes
// 12. The U form shortens 2500000 to 2.5M.
INSTANTIATE_TEST_SUITE_P(Formats, TextFormatTest,
                         ::testing::Values(FormatCase{"Plain", "no numbers", "no numbers", true},
                                           FormatCase{"TwoPlaces", "{0} / {1}", "12 / 2500000", true},
                                           FormatCase{"Reordered", "{2}{0}", "-312", true},
                                           FormatCase{"UnitForm", "{1:U}", "2.5M", true},
                                           FormatCase{"Braces", "{{{0}}}", "{12}", true},
                                           FormatCase{"IndexTooLarge", "{3} left", "{3} left", false},
                                           FormatCase{"NotANumber", "{x}", "{x}", false},
                                           FormatCase{"Unclosed", "{0", "{0", false},
                                           FormatCase{"StrayClose", "0}", "0}", false},
                                           FormatCase{"UnknownForm", "{0:Q}", "{0:Q}", false}),
                         [](const ::testing::TestParamInfo<FormatCase>& p) {
                             // Becomes part of the test's name, so each has to be unique and made
                             // of letters, digits or underscores.
                             return std::string(p.param.name);
                         });

TEST(TextFormatOnce, ABadFormatIsReportedOnceInAWorldHoweverOftenItIsUsed) {
    engine::log::SetConsoleOutput(false);
    engine::log::Capture log;
    {
        // The inner scope ends this world before the next begins.
        engine::World world;
        for (int i = 0; i < 5; ++i) Format("{9} only once", {1});
        EXPECT_EQ(log.Matching("{9} only once").size(), 1u);
    }
    engine::World next;
    Format("{9} only once", {1});
    // The capture spans both worlds, so the total is one report from each.
    EXPECT_EQ(log.Matching("{9} only once").size(), 2u) << "a new world reports it again";
}

}  // namespace
}  // namespace Tollerby::Ui
