/*
 * Runs a table of addresses through an opener that only records, to pin down which ones may leave
 * the game. An accepted address must arrive byte for byte and log nothing; a refused one must not
 * arrive and must leave one short warning. The table is the place to add a case, since the test
 * body reads its expectation from the row.
 */
#include "platform/os/url_opener.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.hpp"
#include "platform/os/recording_url_opener.hpp"

using engine::os::OpenResult;
using engine::os::RecordingUrlOpener;

namespace {

struct AddressCase {
    const char* name;
    std::string address;
    bool reachesOpener;
};

// GoogleTest finds this overload through the argument's type and prints the row's name in failure
// messages, instead of a raw dump of the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenerAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(OpenerAddresses, OnlyMailAndSecureWebLinksReachTheOpenerUnchanged) {
    const AddressCase& c = GetParam();
    engine::log::Capture log;
    RecordingUrlOpener opener;
    const OpenResult result = opener.Open(c.address);
    if (c.reachesOpener) {
        EXPECT_EQ(result, OpenResult::Opened);
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened[0], c.address);
        EXPECT_TRUE(log.lines().empty());
    } else {
        EXPECT_EQ(result, OpenResult::Refused);
        EXPECT_TRUE(opener.opened.empty());
        const auto lines = log.lines();
        // Stops the test here when the count is wrong, because the checks below index the first
        // line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::log::Level::Warning);
        EXPECT_NE(lines[0].text.find("not opening"), std::string::npos);
        // The line never carries a line break of the address, and stays short.
        EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
        // The ten kilobyte row shows why this matters: the address must be cut before it is
        // logged.
        EXPECT_LT(lines[0].text.size(), 300u);
    }
}

// Names become part of the test names, so they must be unique and use only letters, digits and
// underscores. The NulByte row passes its length because a plain C string would end at the zero
// byte: 26 characters through the host, the slash, then the zero make 28. Without the length, the
// row would hold an ordinary valid link.
const AddressCase kAddresses[] = {
    {"Mailto", "mailto:help@ramblewick.example?subject=Hi%20there&body=a%0D%0Ab", true},
    {"Https", "https://ramblewick.example/store?id=1#top", true},
    {"SchemeInCapitals", "HTTPS://Ramblewick.example/", true},
    {"Semicolon", "https://ramblewick.example/a;reboot", true},
    {"ShellMarksStayOneArgument", "https://ramblewick.example/$(touch$IFS/x)'&&", true},
    {"PercentEncoded", "https://ramblewick.example/%41%7e", true},
    {"Http", "http://ramblewick.example/", false},
    {"File", "file:///etc/passwd", false},
    {"Javascript", "javascript:alert(1)", false},
    {"LeadingDash", "--help", false},
    {"LeadingDashBeforeScheme", "-https://ramblewick.example/", false},
    {"LeadingSpace", " https://ramblewick.example/", false},
    {"Space", "https://ramblewick.example/two words", false},
    {"DoubleQuote", "https://ramblewick.example/\"x\"", false},
    {"Braces", "https://ramblewick.example/${IFS}", false},
    {"Backtick", "https://ramblewick.example/`id`", false},
    {"Newline", "https://ramblewick.example/\nrm -rf ~", false},
    {"CarriageReturn", "mailto:a@b.example\r\nBcc:x@y.example", false},
    {"NulByte", std::string("https://ramblewick.example/\0x", 28), false},
    {"NonAscii", "https://ramblewick.example/caf\xc3\xa9", false},
    {"BarePercent", "https://ramblewick.example/100%", false},
    {"NoHost", "https://", false},
    {"PathWithoutHost", "https:///etc/passwd", false},
    {"MailtoWithoutAddress", "mailto:", false},
    {"Empty", "", false},
    {"TenKilobytes", "https://ramblewick.example/" + std::string(10 * 1024, 'a'), false},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenerAddresses, testing::ValuesIn(kAddresses),
                         [](const testing::TestParamInfo<AddressCase>& param) { return param.param.name; });

TEST(RecordingUrlOpener, PlaysADesktopWithoutAnOpenerWithOneLine) {
    engine::log::Capture log;
    RecordingUrlOpener opener;
    // The address is a valid one, so the outcome comes from this preset result and not from a
    // refusal.
    opener.result = OpenResult::NoOpener;
    EXPECT_EQ(opener.Open("https://ramblewick.example/"), OpenResult::NoOpener);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
