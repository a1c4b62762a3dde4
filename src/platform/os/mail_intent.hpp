#pragma once
// Sending a prepared mail: the desktop's mail program opens with the recipient, the subject and
// the body filled in, and the player sends it from there. The mail travels as a mailto: link
// (recipient, then "?subject=" and "&body=", every byte but letters, digits and -._~
// percent-encoded, line breaks as CR LF).

#include <optional>
#include <string>

#include "platform/os/url_opener.hpp"

namespace engine::os {

// The mailto: link of a mail, or nothing when `to` is not a plain mail address (letters,
// digits, ".", "_", "%", "+", "-", one "@" with a dotted domain after it), which keeps a
// recipient from adding headers of its own.
std::optional<std::string> MailtoLink(const std::string& to, const std::string& subject,
                                      const std::string& body);

// Opens the mail in the player's mail program. A bad recipient is refused with one developer line.
OpenResult SendMail(UrlOpener& opener, const std::string& to, const std::string& subject,
                    const std::string& body);

}  // namespace engine::os
