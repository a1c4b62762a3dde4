#pragma once
// Opening an address with the desktop: a link in the player's browser, a support mail in their
// mail program. `Open` checks the address (address_policy.hpp) and writes the one developer
// line of a refusal or failure; the kinds of opener below only launch.
//
// Main thread. Opening never waits for the program it starts.

#include <string>

namespace engine::os {

enum class OpenResult {
    Opened,    // handed to the desktop's opener
    Refused,   // not an address the game opens; nothing was started
    NoOpener,  // the desktop has no opener program
    Failed,    // the opener could not be started
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    OpenResult Open(const std::string& address);

protected:
    // Starts the opener for an address that passed the check. May log why it failed.
    virtual OpenResult Launch(const std::string& address) = 0;
};

}  // namespace engine::os
