#include "ui/contact_us.hpp"

#include <cctype>

#include "platform/os/mail_intent.hpp"
#include "ui/build_links.hpp"

namespace Common {

const std::string ContactUs::mailto = Tollerby::Ui::SupportMailAddress();
const std::string ContactUs::subject = "Ramblewick";

namespace {
// The current world's prepared lines.
std::vector<std::string>& Lines() {
    return Tollerby::GameState::Current().supportMailLines;
}

bool IsBlank(const std::string& s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

engine::os::OpenResult ContactUs::TryOpenContactUs(engine::os::OsServices& os) {
    TryLoadContactUs(os.device);
    return engine::os::SendMail(*os.opener, mailto, subject, body);
}

void ContactUs::TryLoadContactUs(const engine::os::DeviceReport& device) {
    if (IsBlank(contactUsURL)) AddContactUs(device);
}

void ContactUs::AddContactUs(const engine::os::DeviceReport& device) {
    Lines() = {"Device: " + device.model, "Android version: " + device.osDescription,
               "App version: " + device.appVersion, "Language: " + device.language, "appid: unknown;"};
    Assemble();
    // A desktop has no advertising identifier; the install id stands in for it and is known at
    // once (read with the device report), so it arrives right away.
    if (!device.installId.empty()) OnIdentifier(device.installId);
}

void ContactUs::OnIdentifier(const std::string& id) {
    std::vector<std::string>& lines = Lines();
    if (lines.size() < 5) return;  // not prepared yet: the next preparation asks again
    lines[4] = "adid: " + id;
    Assemble();
}

void ContactUs::Assemble() {
    Tollerby::GameState& state = Tollerby::GameState::Current();
    state.supportMailBody = ContactUsBody(state.supportMailLines);
    state.supportMailLink =
        "mailto:" + mailto + "?subject=" + escape(subject) + "&body=" + escape(state.supportMailBody);
}

std::string ContactUs::ContactUsBody(const std::vector<std::string>& lines) {
    std::string text = "\r\n\r\n\r\n\r\n-------------------\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string ContactUs::escape(const std::string& s) {
    std::string broken;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            broken += "<br/>";
            ++i;
        } else {
            broken += s[i];
        }
    }
    // Encoded as a form value (spaces as '+'), and then every '+' left is a space: a '+' of the
    // text itself was encoded as %2B before.
    static const char* kHex = "0123456789ABCDEF";
    std::string encoded;
    for (char ch : broken) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    std::string out;
    for (char c : encoded) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

}  // namespace Common
