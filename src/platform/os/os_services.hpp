#pragma once
// The operating system as the game sees it: an opener for links and mails, and the report of
// the machine. The desktop set starts the desktop's opener; the recording set (tests, headless
// runs, screenshots) opens nothing and keeps what it was asked to open.

#include <memory>
#include <string>

#include "platform/os/device_report.hpp"
#include "platform/os/recording_url_opener.hpp"
#include "platform/os/url_opener.hpp"

namespace engine::os {

struct OsServices {
    std::shared_ptr<UrlOpener> opener;
    DeviceReport device;
    // The opener when it is the recording one (null on the desktop).
    std::shared_ptr<RecordingUrlOpener> recording;
};

// `dataFolder` keeps the install id ("" when there is no writable folder).
std::shared_ptr<OsServices> DesktopOs(const std::string& dataFolder);
std::shared_ptr<OsServices> RecordingOs(const std::string& dataFolder);

}  // namespace engine::os
