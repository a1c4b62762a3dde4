/*
 * Finds, reads and checks the settings file, falling back to defaults entry by entry.
 * LoadServiceSettings deals with the file itself and passes its text to ParseServiceSettings,
 * which starts from a default ServiceSettings and overwrites only what passes its checks. The Read
 * helpers share one list of problems, which is joined into a single text for the log line.
 */
#include "platform/services/service_settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/content/json.hpp"
#include "platform/core/log.hpp"
#include "platform/services/http_client.hpp"

namespace engine::services {

namespace {

void Note(std::vector<std::string>& problems, std::string what) {
    problems.push_back(std::move(what));
}

// A missing or null entry leaves `out` untouched without a note, and a value of the wrong type
// leaves it untouched with one. This is how defaults survive.
void ReadText(const Json& doc, const char* name, std::string& out, std::vector<std::string>& problems) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return;
    if (!it->is_string()) return Note(problems, fmt::format("\"{}\" is not a text", name));
    out = it->get<std::string>();
}

void ReadUrl(const Json& doc, const char* name, std::string& out, std::vector<std::string>& problems) {
    std::string value;
    // Read into a local first, so a malformed address never reaches `out`.
    ReadText(doc, name, value, problems);
    if (value.empty()) return;
    if (!IsHttpUrl(value)) return Note(problems, fmt::format("\"{}\" is not an http or https address", name));
    out = value;
}

void ReadNumber(const Json& doc, const char* name, double low, double high, double& out,
                std::vector<std::string>& problems) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return;
    if (!it->is_number()) return Note(problems, fmt::format("\"{}\" is not a number", name));
    const double v = it->get<double>();
    // Both limits are allowed. Negating the whole test also refuses a NaN, which fails every
    // comparison.
    if (!(v >= low && v <= high))
        return Note(problems, fmt::format("\"{}\" is outside {}..{}", name, low, high));
    out = v;
}

}  // namespace

std::string DefaultSettingsPath() {
    // An unset, empty or relative value falls through to HOME, and then to the empty path.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/ramblewick/services.json";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.config/ramblewick/services.json";
    return {};
}

bool IsValidAttributionKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

ServiceSettings ParseServiceSettings(const std::string& text, std::string& problemsText) {
    ServiceSettings s;
    std::vector<std::string> problems;
    std::string error;
    const auto doc = ParseJson(text, &error);
    if (!doc) {
        // Only where it broke: the parser's own message can quote the text it read, a key perhaps.
        problemsText = "it is not JSON (at " + error.substr(0, error.find(": ")) + ")";
        return s;
    }
    if (!doc->is_object()) {
        problemsText = "it is not a JSON object";
        return s;
    }
    // A new setting must be listed here as well as read below, or it is reported as unknown.
    // Unknown entries are only noted and do not stop the rest.
    static const char* const known[] = {
        "attributionKey",        "collectorUrl", "collectorToken",  "remoteConfigUrl",
        "requestTimeoutSeconds", "retrySeconds", "maxRetrySeconds", "batchSize"};
    for (const auto& item : doc->items())
        if (std::find_if(std::begin(known), std::end(known),
                         [&](const char* k) { return item.key() == k; }) == std::end(known))
            Note(problems, fmt::format("unknown entry \"{}\"", item.key()));

    std::string key;
    ReadText(*doc, "attributionKey", key, problems);
    // The note names the entry but not its value, as the text ends up in the log.
    if (!key.empty() && !IsValidAttributionKey(key))
        Note(problems, "\"attributionKey\" is not 32 upper-case letters and digits");
    else
        s.attributionKey = key;
    ReadUrl(*doc, "collectorUrl", s.collectorUrl, problems);
    ReadText(*doc, "collectorToken", s.collectorToken, problems);
    // A line break would split the header the token is sent in, so the whole token is dropped.
    if (s.collectorToken.find_first_of("\r\n") != std::string::npos) {
        Note(problems, "\"collectorToken\" holds a line break");
        s.collectorToken.clear();
    }
    ReadUrl(*doc, "remoteConfigUrl", s.remoteConfigUrl, problems);
    ReadNumber(*doc, "requestTimeoutSeconds", 0.1, 120.0, s.requestTimeoutSeconds, problems);
    ReadNumber(*doc, "retrySeconds", 0.01, 3600.0, s.retrySeconds, problems);
    ReadNumber(*doc, "maxRetrySeconds", 0.01, 86400.0, s.maxRetrySeconds, problems);
    // ReadNumber works on doubles, so the count passes through one and loses any fraction: 99.7
    // becomes 99. The lower limit of 1 keeps the result from reaching 0.
    double batch = s.batchSize;
    ReadNumber(*doc, "batchSize", 1, 10000, batch, problems);
    s.batchSize = static_cast<int>(batch);
    // The maximum wait is never below the first one: retrySeconds 600 with no maxRetrySeconds
    // raises the default 300 to 600, without a note.
    if (s.maxRetrySeconds < s.retrySeconds) s.maxRetrySeconds = s.retrySeconds;

    problemsText.clear();
    for (size_t i = 0; i < problems.size(); ++i) problemsText += (i ? "; " : "") + problems[i];
    return s;
}

ServiceSettings LoadServiceSettings(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before `ec`, which a missing file can also set; otherwise this ordinary case would
    // log a warning.
    if (status.type() == std::filesystem::file_type::not_found) {
        log::Info("services: no settings file at {}; events stay on this machine", path);
        return {};
    }
    if (ec || status.type() != std::filesystem::file_type::regular) {
        log::Warn("services: settings file {} cannot be read ({}); using the defaults", path,
                  ec ? ec.message() : std::string("not a regular file"));
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it passes this test and goes on
    // to the parser.
    if (!in || in.bad()) {
        log::Warn("services: settings file {} cannot be read ({}); using the defaults", path,
                  std::strerror(errno));
        return {};
    }
    std::string problems;
    ServiceSettings s = ParseServiceSettings(text.str(), problems);
    if (!problems.empty())
        log::Warn("services: settings file {}: {}; those entries keep their defaults", path, problems);
    return s;
}

}  // namespace engine::services
