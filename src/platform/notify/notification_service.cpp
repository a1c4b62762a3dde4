/*
 * Holds channels and scheduled notifications in memory and notes each call as a line of text, in
 * call order. Send looks in the channels that RegisterChannel stored, so channels come first;
 * CancelAll empties the schedule but leaves the channels and the call list.
 */
#include "platform/notify/notification_service.hpp"

#include <algorithm>

namespace engine::notify {

void RecordingNotificationService::RegisterChannel(const Channel& channel) {
    calls_.push_back("channel " + channel.id);
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const Channel& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
}

void RecordingNotificationService::CancelAll() {
    calls_.push_back("cancel");
    ++cancelCount_;
    scheduled_.clear();
}

bool RecordingNotificationService::Send(const Notification& notification) {
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const Channel& c) { return c.id == notification.channel; });
    // Recorded before the early return, so a refused send still leaves a line, one that ends in "
    // refused".
    calls_.push_back("send " + notification.channel + " " + notification.fireTime.ToText() +
                     (known ? "" : " refused"));
    if (!known) return false;
    scheduled_.push_back(notification);
    return true;
}

}  // namespace engine::notify
