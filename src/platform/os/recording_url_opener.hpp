#pragma once
// The opener of tests and headless runs: it starts nothing and keeps every address that passed
// the check, in order. `result` is what it answers for them (NoOpener to play a desktop
// without an opener).

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/os/address_policy.hpp"
#include "platform/os/url_opener.hpp"

namespace engine::os {

class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    OpenResult result = OpenResult::Opened;

protected:
    OpenResult Launch(const std::string& address) override {
        opened.push_back(address);
        if (result != OpenResult::Opened)
            log::Warn("cannot open '{}': the recording opener plays a failed opener",
                      LoggableAddress(address));
        return result;
    }
};

}  // namespace engine::os
