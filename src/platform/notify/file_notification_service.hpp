#pragma once
// The desktop notification service: this build cannot show notifications on the desktop, so it
// keeps the schedule as a JSON file in the data folder (reminders.json), rewritten whole (through
// a temporary file and a rename) after every change, and says so once in the log:
//   {"channels":[{"id":..,"name":..,"importance":"high","description":..}],
//    "scheduled":[{"channel":..,"title":..,"text":..,"fireTime":"YYYY-MM-DD hh:mm:ss"}]}
// A file that cannot be written is reported once; the schedule is then kept in memory.

#include <memory>
#include <string>
#include <vector>

#include "platform/notify/notification_service.hpp"

namespace engine::notify {

class FileNotificationService final : public INotificationService {
public:
    explicit FileNotificationService(std::string path);

    void RegisterChannel(const Channel& channel) override;
    void CancelAll() override;
    bool Send(const Notification& notification) override;

    const std::string& path() const { return path_; }
    const std::vector<Channel>& channels() const { return channels_; }
    const std::vector<Notification>& scheduled() const { return scheduled_; }

    // The name of the file in a data folder.
    static constexpr const char* FileName = "reminders.json";

private:
    void Write();

    std::string path_;
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    bool announced_ = false;
    bool writeFailed_ = false;
};

// The service for a data folder: the file-backed one when the folder can be written, else one
// that keeps the schedule in memory (and says so once).
std::shared_ptr<INotificationService> OpenNotificationService(const std::string& dataFolder, bool writable);

}  // namespace engine::notify
