/*
 * Checks how a recipient, a subject and a body become a mailto link, and how SendMail hands that
 * link to an opener. MailtoLink returns an empty result for a recipient it does not accept, which
 * SendMail turns into Refused without calling the opener. The recording opener keeps the links it
 * was given, so no mail program starts.
 */
#include "platform/os/mail_intent.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/os/recording_url_opener.hpp"

using engine::os::MailtoLink;
using engine::os::OpenResult;
using engine::os::RecordingUrlOpener;
using engine::os::SendMail;

TEST(MailIntent, TheLinkCarriesSubjectAndBodyEncodedWithCrLfBreaks) {
    // The plus in the recipient stays as it is, while in the subject a space becomes %20 and the
    // ampersand %26. Each CR LF pair of the body becomes %0D%0A.
    const auto link = MailtoLink("help+game@ramblewick.example", "Ramblewick & co",
                                 "Hi!\r\n\r\n-------------------\r\nDevice: A 1\nLanguage: English\r\n");
    ASSERT_TRUE(link);
    EXPECT_EQ(*link,
              "mailto:help+game@ramblewick.example?subject=Ramblewick%20%26%20co&body=Hi%21%0D%0A%0D%0A------"
              "-------------"
              "%0D%0ADevice%3A%20A%201%0D%0ALanguage%3A%20English%0D%0A");
}

TEST(MailIntent, EveryByteOfTheBodyThatCouldEndAFieldIsEncoded) {
    // Left bare, the ampersand and equals sign would start a cc field of their own after the body.
    const auto link = MailtoLink("a@b.example", "s", "x&cc=evil@example.com?y=#z%+\"<>");
    ASSERT_TRUE(link);
    EXPECT_EQ(*link,
              "mailto:a@b.example?subject=s&body=x%26cc%3Devil%40example.com%3Fy%3D%23z%25%2B%22%3C%3E");
}

TEST(MailIntent, OnlyPlainRecipientsAreAccepted) {
    for (const char* bad : {"", "nobody", "@ramblewick.example", "a@", "a@b", "a@b@c.example",
                            "a@ramblewick.example?bcc=x@y.example", "a b@c.example", "a@.example",
                            "a@c.example.", "a@c.example\r\nBcc: x", "-a@b.example\"", "a@-c.example"})
        EXPECT_FALSE(MailtoLink(bad, "s", "b")) << bad;
    for (const char* good :
         {"support@ramblewick.example", "first.last+tag@mail.ramblewick.example", "a_b%c@x-y.example"})
        EXPECT_TRUE(MailtoLink(good, "s", "b")) << good;
}

TEST(MailIntent, SendingOpensTheLinkOrRefusesABadRecipientWithOneLine) {
    RecordingUrlOpener opener;
    EXPECT_EQ(SendMail(opener, "support@ramblewick.example", "Ramblewick", "Hello"), OpenResult::Opened);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], "mailto:support@ramblewick.example?subject=Ramblewick&body=Hello");

    // Starts after the successful send, so the single line counted below belongs to the refusal.
    engine::log::Capture log;
    EXPECT_EQ(SendMail(opener, "x@y.example?bcc=z@w.example", "s", "b"), OpenResult::Refused);
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}
