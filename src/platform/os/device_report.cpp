/*
 * Builds the report about the machine from firmware files, the os-release file, uname and the
 * environment. ReadDeviceReport gathers the raw text and passes it to DeviceModel, PrettyName,
 * MessagesLocale and LanguageName, which open no files themselves. A missing source yields an
 * empty string rather than an error, and the later steps turn that into a fallback or "Unknown".
 */
#include "platform/os/device_report.hpp"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/os/install_id.hpp"

namespace engine::os {

namespace {

// Printable ASCII on one line, trimmed: firmware strings can hold anything.
std::string Clean(const std::string& text) {
    // An unwanted byte becomes a space instead of vanishing, so words around a tab stay apart: "
    // ACME\tX1 " gives "ACME X1". Runs of spaces inside the text are kept.
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7F) ? c : ' ';
    }
    const size_t first = out.find_first_not_of(' ');
    // Empty or blank text ends here, since substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    const size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves line empty, the same as a blank first line.
    if (in) std::getline(in, line);
    return Clean(line);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Boards without a real name carry one of these.
bool IsPlaceholder(const std::string& s) {
    // The text is lowered to match the lower-case list, and only a whole match counts: "None" is a
    // placeholder, "None Such" is not.
    std::string lower;
    for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* kPlaceholders[] = {"to be filled by o.e.m.",
                                          "default string",
                                          "system product name",
                                          "system manufacturer",
                                          "not applicable",
                                          "none",
                                          "unknown",
                                          "o.e.m."};
    for (const char* p : kPlaceholders)
        if (lower == p) return true;
    return lower.empty();
}

}  // namespace

std::string DeviceModel(const std::string& dmiVendor, const std::string& dmiProduct,
                        const std::string& machine) {
    const std::string vendor = Clean(dmiVendor), product = Clean(dmiProduct);
    std::string model;
    if (!IsPlaceholder(vendor)) model = vendor;
    // The space goes in only after a vendor: "ACME" with "Default string" gives "ACME", and
    // "Unknown" with "X1" gives "X1".
    if (!IsPlaceholder(product)) model += (model.empty() ? "" : " ") + product;
    if (model.empty()) model = Clean(machine);
    return model.empty() ? "Unknown" : model;
}

std::string MessagesLocale(const std::function<const char*(const char*)>& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env(name);
        // A variable set to the empty string counts as unset, and the next name is tried.
        if (v && *v) return v;
    }
    return {};
}

std::string LanguageName(const std::string& locale) {
    // "ll_CC.codeset@modifier": the language, and the country where it decides the name.
    const size_t end = locale.find_first_of("_.@");
    // Without a separator end is npos and substr takes the whole text, so "C" becomes "c", which
    // kNames lacks.
    std::string lang = locale.substr(0, end);
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string country;
    // For "zh_TW.UTF-8" end is 2, and the two characters from index 3 are "TW". The country keeps
    // its case, so the comparisons below need capitals.
    if (end != std::string::npos && locale[end] == '_') country = locale.substr(end + 1, 2);
    // Chinese is settled before the table because its name depends on the country; a plain "zh"
    // gives the simplified form.
    if (lang == "zh")
        return (country == "TW" || country == "HK" || country == "MO") ? "Chinese (Traditional)"
                                                                       : "Chinese (Simplified)";
    static const std::map<std::string, std::string> kNames = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
        {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
        {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
        {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
        {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
        {"ja", "Japanese"},  {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"ms", "Malay"},     {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
        {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},   {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
        {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
        {"vi", "Vietnamese"}};
    const auto it = kNames.find(lang);
    return it == kNames.end() ? "Unknown" : it->second;
}

std::string PrettyName(const std::string& osReleaseText) {
    std::istringstream lines(osReleaseText);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=", which the line is known to start with.
        std::string value = line.substr(12);
        // Strips one matching pair of quotes; the size test keeps a lone quote from counting as
        // its own partner.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return Clean(value);
    }
    return {};
}

DeviceReport ReadDeviceReport(const std::string& dataFolder, const DeviceSources& sources) {
    struct utsname un {};
    const bool haveUname = ::uname(&un) == 0;
    // When uname fails, machine stays empty, and without usable firmware names the model ends as
    // "Unknown".
    const std::string machine = haveUname ? un.machine : "";
    DeviceReport r;
    r.model = DeviceModel(ReadFirstLine(sources.dmiFolder + "/sys_vendor"),
                          ReadFirstLine(sources.dmiFolder + "/product_name"), machine);
    std::string os = PrettyName(ReadAll(sources.osReleaseFile));
    if (haveUname) {
        const std::string kernel = Clean(std::string(un.sysname) + " " + un.release + " " + un.machine);
        // Either half can stand alone; the separator appears only when both the system name and
        // the kernel text are there.
        os = os.empty() ? kernel : os + "; " + kernel;
    }
    r.osDescription = os.empty() ? "Unknown" : os;
    r.appVersion = RAMBLEWICK_VERSION;
    r.language = LanguageName(MessagesLocale(sources.env));
    // Reading the report can therefore write to dataFolder, when no valid id is stored there yet.
    r.installId = LoadOrCreateInstallId(dataFolder);
    return r;
}

}  // namespace engine::os
