#pragma once
// The local-notification service: channels, cancel all, and a titled text scheduled at a local
// time. Each world has one (EngineServices::notifications()): a recording one until the app
// installs the desktop one.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/wall_clock.hpp"

namespace engine::notify {

enum class Importance { Low, Default, High };

struct Channel {
    std::string id;
    std::string name;
    Importance importance = Importance::Default;
    std::string description;
    bool operator==(const Channel&) const = default;
};

struct Notification {
    std::string channel;
    std::string title;
    std::string text;
    LocalDateTime fireTime;  // local time
    bool operator==(const Notification&) const = default;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    // Registers (or updates) a channel; sending on an unregistered channel is refused.
    virtual void RegisterChannel(const Channel& channel) = 0;
    // Cancels every notification this game has scheduled.
    virtual void CancelAll() = 0;
    // Schedules one notification; false when it was refused (unknown channel, cannot be kept).
    virtual bool Send(const Notification& notification) = 0;
};

// Keeps everything in memory and lets tests read it back.
class RecordingNotificationService final : public INotificationService {
public:
    void RegisterChannel(const Channel& channel) override;
    void CancelAll() override;
    bool Send(const Notification& notification) override;

    const std::vector<Channel>& channels() const { return channels_; }
    const std::vector<Notification>& scheduled() const { return scheduled_; }
    int cancelCount() const { return cancelCount_; }
    // Every call in order: "channel <id>", "cancel", "send <channel> <fire time>".
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    std::vector<std::string> calls_;
    int cancelCount_ = 0;
};

}  // namespace engine::notify
