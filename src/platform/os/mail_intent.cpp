/*
 * Turns a recipient, subject and body into a mailto: link and hands it to an opener. SendMail
 * calls MailtoLink, which checks the recipient and percent-encodes the other two fields. A bad
 * recipient ends there as Refused; otherwise the opener's own answer is returned unchanged.
 */
#include "platform/os/mail_intent.hpp"

#include <cctype>

#include "platform/core/log.hpp"
#include "platform/os/address_policy.hpp"

namespace engine::os {

namespace {

// Exactly one '@' is allowed, with something before it. The domain needs at least three
// characters, as in "b.c", and may not start or end with a dot. MailtoLink puts the recipient into
// the link unencoded, so '?' and '&', which would begin header fields, have to fail here.
bool IsPlainMailAddress(const std::string& to) {
    const size_t at = to.find('@');
    if (at == 0 || at == std::string::npos || to.find('@', at + 1) != std::string::npos) return false;
    const std::string domain = to.substr(at + 1);
    if (domain.size() < 3 || domain.find('.') == std::string::npos || domain.front() == '.' ||
        domain.back() == '.' || domain.front() == '-')
        return false;
    for (size_t i = 0; i < to.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(to[i]);
        const bool local = i < at;
        if (std::isalnum(c) || c == '.' || c == '-') continue;
        if (local && (c == '_' || c == '%' || c == '+')) continue;
        if (c == '@' && i == at) continue;
        return false;
    }
    return true;
}

// Mail links carry line breaks as CR LF; a lone LF (or CR) becomes one too.
std::string EncodeMailField(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Works on single bytes, so a multi-byte UTF-8 letter becomes several escapes: 0xC3 0xA9 gives
    // "%C3%A9".
    auto encodeByte = [&](unsigned char c) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            out += "%0D%0A";
            // Skipping the LF of a CR LF pair makes it one break: "a\r\nb" gives "a%0D%0Ab" and
            // not two breaks.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            encodeByte(c);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> MailtoLink(const std::string& to, const std::string& subject,
                                      const std::string& body) {
    if (!IsPlainMailAddress(to)) return std::nullopt;
    return "mailto:" + to + "?subject=" + EncodeMailField(subject) + "&body=" + EncodeMailField(body);
}

OpenResult SendMail(UrlOpener& opener, const std::string& to, const std::string& subject,
                    const std::string& body) {
    const std::optional<std::string> link = MailtoLink(to, subject, body);
    if (!link) {
        log::Warn("not sending mail to '{}': not a plain mail address", LoggableAddress(to));
        return OpenResult::Refused;
    }
    return opener.Open(*link);
}

}  // namespace engine::os
