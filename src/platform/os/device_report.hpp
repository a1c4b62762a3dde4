#pragma once
// What the game can say about the machine it runs on, for a support mail: the model (from the
// firmware's DMI tables, else the kernel's machine name), the operating system, the game's
// version, the system language and the install id (install_id.hpp). Read once, at start.

#include <cstdlib>
#include <functional>
#include <string>

namespace engine::os {

struct DeviceReport {
    std::string model;          // "LENOVO 20XW0026GE", or "x86_64" without DMI
    std::string osDescription;  // "Debian GNU/Linux 12 (bookworm); Linux 6.1.0-18-amd64 x86_64"
    std::string appVersion;     // the game's version
    std::string language;       // "English", "German", ...; "Unknown" when the locale names none
    std::string installId;      // empty when none could be made
};

// Where the report is read from; tests point it at files of their own.
struct DeviceSources {
    std::string dmiFolder = "/sys/class/dmi/id";
    std::string osReleaseFile = "/etc/os-release";
    std::function<const char*(const char*)> env = [](const char* name) { return std::getenv(name); };
};

// `dataFolder` keeps the install id; empty: an id for this run only.
DeviceReport ReadDeviceReport(const std::string& dataFolder, const DeviceSources& sources = {});

// The pieces, for tests.
// "vendor product", without firmware placeholders; `machine` when both are empty or placeholders.
std::string DeviceModel(const std::string& dmiVendor, const std::string& dmiProduct,
                        const std::string& machine);
// The English name of the locale's language: "de_DE.UTF-8" → "German", "pt_BR" → "Portuguese",
// "zh_TW" → "Chinese (Traditional)"; "C", "POSIX", empty or unknown → "Unknown".
std::string LanguageName(const std::string& locale);
// The locale that names the language of messages: LC_ALL, else LC_MESSAGES, else LANG.
std::string MessagesLocale(const std::function<const char*(const char*)>& env);
// PRETTY_NAME of an os-release text, empty when it has none.
std::string PrettyName(const std::string& osReleaseText);

}  // namespace engine::os
