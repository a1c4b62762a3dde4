#pragma once
// Which addresses the game hands to the desktop's opener: mail links ("mailto:") and secure web
// pages ("https://host..."), nothing else. Everything else (other schemes, local files, script
// links, text that is not a well-formed address) is refused before any program starts.
//
// The opener gets the address as one program argument and never through a shell, so quoting
// is not what keeps it safe; the character rule is there because the opener hands the address
// on to other programs (a browser, a mail client) whose handling we do not control.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::os {

// Longer addresses are refused: far beyond any link or support mail the game writes, and
// beyond what mail clients take in a link.
inline constexpr size_t kMaxAddressLength = 8192;

// Empty when `address` may be opened, else why not (for the developer line).
std::string WhyNotOpenable(std::string_view address);

// The address as it may appear in a log line: at most 80 characters, control and non-ASCII
// characters shown as '?', and "..." when it was cut.
std::string LoggableAddress(std::string_view address);

}  // namespace engine::os
