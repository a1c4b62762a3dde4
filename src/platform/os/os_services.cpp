/*
 * Assembles an OsServices set, either with the desktop's opener or with the recording one; both
 * ways read the device report at once, so building a set can create the install id in dataFolder.
 */
#include "platform/os/os_services.hpp"

#include "platform/os/xdg_url_opener.hpp"

namespace engine::os {

std::shared_ptr<OsServices> DesktopOs(const std::string& dataFolder) {
    auto os = std::make_shared<OsServices>();
    os->opener = std::make_shared<XdgUrlOpener>();
    os->device = ReadDeviceReport(dataFolder);
    return os;
}

std::shared_ptr<OsServices> RecordingOs(const std::string& dataFolder) {
    auto os = std::make_shared<OsServices>();
    os->recording = std::make_shared<RecordingUrlOpener>();
    // Both pointers share one object, so what goes through opener can be read back from recording.
    os->opener = os->recording;
    os->device = ReadDeviceReport(dataFolder);
    return os;
}

}  // namespace engine::os
