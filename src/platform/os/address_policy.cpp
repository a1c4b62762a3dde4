/*
 * Decides whether an address may be opened and prepares addresses for log lines. WhyNotOpenable
 * tests emptiness, length and scheme, then walks the characters, and the first rule broken gives
 * the text it returns. LoggableAddress makes no such check and takes any text, so it also suits
 * addresses that were refused.
 */
#include "platform/os/address_policy.hpp"

#include <cctype>

namespace engine::os {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The characters an address may hold as they are (letters, digits and the marks a link uses);
// anything else must arrive percent-encoded.
bool IsAddressCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // delimiters
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        // '%' passes here by itself; WhyNotOpenable checks the two digits after it.
        case '%':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string WhyNotOpenable(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kMaxAddressLength)
        return "the address is " + std::to_string(address.size()) + " characters long (at most " +
               std::to_string(kMaxAddressLength) + ")";
    size_t rest = 0;
    if (StartsWithNoCase(address, "mailto:")) {
        rest = 7;
        if (address.size() == rest) return "the mail link names no address";
    } else if (StartsWithNoCase(address, "https://")) {
        rest = 8;
        if (address.size() == rest || address[rest] == '/' || address[rest] == '?' || address[rest] == '#')
            return "the web link names no host";
    } else {
        return "only mailto: and https: addresses are opened";
    }
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (!IsAddressCharacter(c))
            return "the address holds a character that must be percent-encoded (at " + std::to_string(i) +
                   ")";
        // The bounds test must come before the two reads: in "mailto:a%4" the '%' is at 8, and 8 +
        // 2 reaches the size of 10, so the address is refused.
        if (c == '%' &&
            (i + 2 >= address.size() || !std::isxdigit(static_cast<unsigned char>(address[i + 1])) ||
             !std::isxdigit(static_cast<unsigned char>(address[i + 2]))))
            return "the address holds a '%' that is not followed by two hex digits (at " + std::to_string(i) +
                   ")";
    }
    return {};
}

std::string LoggableAddress(std::string_view address) {
    constexpr size_t kShown = 80;
    std::string out;
    for (size_t i = 0; i < address.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        out += (c < 0x20 || c >= 0x7F) ? '?' : static_cast<char>(c);
    }
    if (address.size() > kShown) out += "...";
    return out;
}

}  // namespace engine::os
