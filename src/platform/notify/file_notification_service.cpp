/*
 * Keeps channels and scheduled notifications in memory and mirrors them to one JSON file.
 * RegisterChannel, CancelAll and an accepted Send change the lists first and then call Write,
 * which serialises both lists whole. A channel has to be registered before Send accepts a
 * notification for it. Nothing here reads the file back, so the first successful write replaces
 * what an earlier run left there.
 */
#include "platform/notify/file_notification_service.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/content/json.hpp"
#include "platform/core/log.hpp"

namespace engine::notify {

namespace {
const char* ImportanceText(Importance importance) {
    switch (importance) {
        case Importance::Low:
            return "low";
        case Importance::High:
            return "high";
        default:
            return "default";
    }
}
}  // namespace

FileNotificationService::FileNotificationService(std::string path) : path_(std::move(path)) {}

void FileNotificationService::RegisterChannel(const Channel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const Channel& c) { return c.id == channel.id; });
    // A known id is overwritten in place, so ids stay unique and channels keep the order of their
    // first registration.
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    Write();
}

void FileNotificationService::CancelAll() {
    // Channels stay registered, so Send keeps working after a cancel without registering them
    // again.
    scheduled_.clear();
    Write();
}

bool FileNotificationService::Send(const Notification& notification) {
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const Channel& c) { return c.id == notification.channel; });
    if (!known) return false;
    scheduled_.push_back(notification);
    if (!announced_) {
        announced_ = true;
        log::Info("reminders are kept in {}; this desktop build does not show them", path_);
    }
    Write();
    return true;  // kept: in the file, or in memory when the file cannot be written
}

void FileNotificationService::Write() {
    // Starting from an explicit array makes an empty list come out as [] and not null.
    Json channels = Json::array();
    for (const Channel& c : channels_)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"importance", ImportanceText(c.importance)},
                            {"description", c.description}});
    Json scheduled = Json::array();
    for (const Notification& n : scheduled_)
        scheduled.push_back({{"channel", n.channel},
                             {"title", n.title},
                             {"text", n.text},
                             {"fireTime", n.fireTime.ToText()}});
    Json root = Json::object();
    root["channels"] = std::move(channels);
    root["scheduled"] = std::move(scheduled);
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // out of dump instead.
    const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    // Written beside the file and renamed over it, so a reader never sees half a schedule.
    const std::string temp = path_ + ".tmp";
    bool ok = false;
    {
        // The inner scope closes the stream before the rename, and the checked flush lets a failed
        // write, such as on a full disk, show up in ok.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        ok = static_cast<bool>(out.flush());
    }
    ok = ok && std::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        // writeFailed_ is not reset by a later success, so one service object logs this error at
        // most once.
        if (!writeFailed_)
            log::Error("the reminder schedule could not be written to {}; it is kept in memory", path_);
        writeFailed_ = true;
    }
}

std::shared_ptr<INotificationService> OpenNotificationService(const std::string& dataFolder, bool writable) {
    if (writable)
        return std::make_shared<FileNotificationService>(dataFolder + "/" +
                                                         FileNotificationService::FileName);
    log::Warn("the data folder {} cannot be written; reminders are kept in memory only", dataFolder);
    return std::make_shared<RecordingNotificationService>();
}

}  // namespace engine::notify
