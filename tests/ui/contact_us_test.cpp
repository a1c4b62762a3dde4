/*
 * Checks the support mail that ContactUs builds from the device details and hands to the system as
 * a mailto link. Preparing it fills the shared `body` and `contactUsURL`; opening prepares them
 * first if needed, then passes the link to the URL opener. A recording opener stands in for the
 * mail program, so the tests can read each link and choose the result the caller gets.
 */
#include "ui/contact_us.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/world.hpp"
#include "platform/os/os_services.hpp"

using Common::ContactUs;

namespace {

class ContactUsTest : public testing::Test {
protected:
    ContactUsTest() {
        // Held twice on purpose: the code under test opens links through `opener`, and the test
        // reads them back through `recording`.
        os.recording = std::make_shared<engine::os::RecordingUrlOpener>();
        os.opener = os.recording;
        os.device = {"ACME Roadster 9", "Test OS 1; Linux 6.1.0 x86_64", "0.1.0", "German", ""};
    }

    // Splits the body at CR LF pairs and expects nothing after the last one. "a\r\nb\r\n" gives
    // {"a", "b"} and leaves start at 6, the size of the text; an unfinished last line would fail
    // the check.
    static std::vector<std::string> Lines(const std::string& body) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t at; (at = body.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(body.substr(start, at - start));
        EXPECT_EQ(start, body.size()) << "the body ends with a line break";
        return lines;
    }

    engine::World world;  // holds the prepared mail
    engine::os::OsServices os;
};

TEST_F(ContactUsTest, TheBodyIsFourEmptyLinesTheSeparatorAndTheDeviceLines) {
    ContactUs::TryLoadContactUs(os.device);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(ContactUs::body.get().rfind("\r\n\r\n\r\n\r\n-------------------\r\n", 0), 0u);
    EXPECT_EQ(Lines(ContactUs::body),
              (std::vector<std::string>{"", "", "", "", "-------------------", "Device: ACME Roadster 9",
                                        "Android version: Test OS 1; Linux 6.1.0 x86_64",
                                        "App version: 0.1.0", "Language: German", "appid: unknown;"}));
    EXPECT_EQ(ContactUs::contactUsURL.get(), "mailto:" + ContactUs::mailto + "?subject=Ramblewick&body=" +
                                                 ContactUs::escape(ContactUs::body));
}

TEST_F(ContactUsTest, TheIdentifierReplacesTheLastLineWhenItArrives) {
    os.device.installId = "0123456789abcdef0123456789abcdef";
    ContactUs::TryLoadContactUs(os.device);
    EXPECT_EQ(Lines(ContactUs::body).back(), "adid: 0123456789abcdef0123456789abcdef");
    // The line reaches the link percent-encoded, the colon as %3A and the space as %20. The first
    // half of the identifier is enough to recognise it.
    EXPECT_NE(ContactUs::contactUsURL.get().find("adid%3A%200123456789abcdef"), std::string::npos);
}

TEST_F(ContactUsTest, TheMailIsPreparedOnceAndOpenedInTheMailProgram) {
    EXPECT_EQ(ContactUs::TryOpenContactUs(os), engine::os::OpenResult::Opened);
    const std::string firstBody = ContactUs::body;
    os.device.model = "Another Machine";  // not asked again once prepared
    EXPECT_EQ(ContactUs::TryOpenContactUs(os), engine::os::OpenResult::Opened);
    EXPECT_EQ(ContactUs::body.get(), firstBody);
    // Stops the test here if a link is missing, since both entries are indexed below.
    ASSERT_EQ(os.recording->opened.size(), 2u);
    const std::string& link = os.recording->opened[0];
    EXPECT_EQ(link.rfind("mailto:" + ContactUs::mailto +
                             "?subject=Ramblewick&body=%0D%0A%0D%0A%0D%0A%0D%0A-------------------%0D%"
                             "0ADevice%3A%20ACME%20Roadster%209%0D%0A",
                         0),
              0u)
        << link;
    // The model was changed between the two calls, so equal links show that the second one reused
    // the prepared mail.
    EXPECT_EQ(os.recording->opened[1], link);
}

TEST_F(ContactUsTest, NoMailProgramIsReportedToTheCaller) {
    // The opener's answer must come back unchanged, so that the caller can tell the player that
    // nothing was opened.
    os.recording->result = engine::os::OpenResult::NoOpener;
    EXPECT_EQ(ContactUs::TryOpenContactUs(os), engine::os::OpenResult::NoOpener);
}

TEST(ContactUsEscape, SpacesBecomePercentTwentyAndLineBreaksAnEncodedBreakTag) {
    EXPECT_EQ(ContactUs::escape("a b\r\nc"), "a%20b%3Cbr%2F%3Ec");
    EXPECT_EQ(ContactUs::escape("1+1 = 2"), "1%2B1%20%3D%202");
    EXPECT_EQ(ContactUs::escape("\r\n\r\n-"), "%3Cbr%2F%3E%3Cbr%2F%3E-");
    EXPECT_EQ(ContactUs::escape("x\ny\r"), "x%0Ay%0D");  // only CR LF pairs are line breaks here
    // The accented letter is two bytes in UTF-8 and each byte gets its own escape. The ampersand
    // must be escaped too, or it would end the body parameter of the link.
    EXPECT_EQ(ContactUs::escape("caf\xc3\xa9 & co."), "caf%C3%A9%20%26%20co.");
    EXPECT_EQ(ContactUs::escape(""), "");
}

TEST(ContactUsMailto, TheSupportAddressIsTheBuildSetting) {
    EXPECT_EQ(ContactUs::mailto, RAMBLEWICK_TEST_SUPPORT_MAIL);
    EXPECT_EQ(ContactUs::subject, "Ramblewick");
}

}  // namespace
