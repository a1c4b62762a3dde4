/*
 * Checks the in-memory service's rules: a send needs a registered channel, and cancelling empties
 * the schedule.
 */
#include "platform/notify/notification_service.hpp"

#include <gtest/gtest.h>

namespace engine::notify {
namespace {

TEST(RecordingNotificationService, SendsOnlyOnRegisteredChannelsAndCancelsAll) {
    RecordingNotificationService service;
    const Notification n{"daily", "Hi", "text", LocalDateTime{2026, 1, 2, 12, 0, 0}};
    // The same notification is refused here and accepted after registration, so the channel alone
    // decides.
    EXPECT_FALSE(service.Send(n));
    service.RegisterChannel({"daily", "Daily", Importance::High, "Generic notifications"});
    // The id "daily" matches, so the importance drops from High to Low in place.
    service.RegisterChannel({"daily", "Daily", Importance::Low, "again"});  // updates, not a second one
    EXPECT_TRUE(service.Send(n));
    ASSERT_EQ(service.channels().size(), 1u);
    EXPECT_EQ(service.channels()[0].importance, Importance::Low);
    ASSERT_EQ(service.scheduled().size(), 1u);
    service.CancelAll();
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_EQ(service.cancelCount(), 1);
}

}  // namespace
}  // namespace engine::notify
