/*
 * Puts the address check in front of every launch: a non-empty reason ends in Refused, an empty
 * one leads to Launch.
 */
#include "platform/os/url_opener.hpp"

#include "platform/core/log.hpp"
#include "platform/os/address_policy.hpp"

namespace engine::os {

OpenResult UrlOpener::Open(const std::string& address) {
    if (const std::string why = WhyNotOpenable(address); !why.empty()) {
        log::Warn("not opening '{}': {}", LoggableAddress(address), why);
        return OpenResult::Refused;
    }
    return Launch(address);
}

}  // namespace engine::os
