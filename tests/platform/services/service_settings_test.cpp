/*
 * Checks how service settings are parsed from JSON text, loaded from a file and located on disk.
 * The parser tests pass text straight in and read two results: the returned settings and a text of
 * problems. The loading test goes through real files in a temporary folder and judges the outcome
 * by captured log lines. The last test changes an environment variable of the whole process and
 * puts it back, since later tests in that process would see it.
 */
#include "platform/services/service_settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/services/service_test_support.hpp"

using engine::services::LoadServiceSettings;
using engine::services::ParseServiceSettings;
using engine::services::ServiceSettings;

namespace {
// 26 capital letters and 6 digits give the 32 characters a key needs; the same text in lower case
// is refused below.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
}

TEST(ServiceSettings, AFullFileIsReadEntryByEntry) {
    std::string problems;
    const ServiceSettings s = ParseServiceSettings(std::string(R"({
        "attributionKey": ")") + kKey + R"(",
        "collectorUrl": "https://collector.example/v1/events",
        "collectorToken": "t0k3n",
        "remoteConfigUrl": "http://127.0.0.1:9000/config.json",
        "requestTimeoutSeconds": 2.5, "retrySeconds": 1, "maxRetrySeconds": 60, "batchSize": 20 })",
                                                   problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(s.attributionKey, kKey);
    EXPECT_EQ(s.collectorUrl, "https://collector.example/v1/events");
    EXPECT_EQ(s.collectorToken, "t0k3n");
    EXPECT_EQ(s.remoteConfigUrl, "http://127.0.0.1:9000/config.json");
    EXPECT_DOUBLE_EQ(s.requestTimeoutSeconds, 2.5);
    EXPECT_DOUBLE_EQ(s.retrySeconds, 1);
    EXPECT_DOUBLE_EQ(s.maxRetrySeconds, 60);
    EXPECT_EQ(s.batchSize, 20);
}

// Each case passes one bad text and expects the fields to equal those of a freshly built
// ServiceSettings. A batchSize of 0, for example, is reported as outside its range and the default
// stays.
TEST(ServiceSettings, BadEntriesKeepTheirDefaultsAndAreNamedWithoutTheirValues) {
    struct Case {
        const char* what;
        std::string text;
        std::string problem;  // part of the problem text
    };
    const Case cases[] = {
        {"short key", R"({"attributionKey": "SECRETKEY123"})", "\"attributionKey\" is not 32"},
        {"lower-case key", R"({"attributionKey": "abcdefghijklmnopqrstuvwxyz012345"})", "attributionKey"},
        {"a file address for the collector", R"({"collectorUrl": "file:///etc/passwd"})", "not an http"},
        {"a number where text belongs", R"({"remoteConfigUrl": 7})", "is not a text"},
        {"a time-out of an hour", R"({"requestTimeoutSeconds": 3600})", "outside"},
        {"a batch of none", R"({"batchSize": 0})", "outside"},
        {"a token with a line break", R"({"collectorToken": "a\r\nX-Evil: 1"})", "line break"},
        {"an unknown entry", R"({"colectorUrl": "http://x"})", "unknown entry \"colectorUrl\""},
        {"not JSON", R"({"collectorUrl": )", "not JSON (at line 1, column"},
        {"a key left unquoted", R"({"attributionKey": "SECRETKEY123)", "not JSON"},
        {"not an object", R"(["collectorUrl"])", "not a JSON object"},
    };
    const ServiceSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problems;
        const ServiceSettings s = ParseServiceSettings(c.text, problems);
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        // Two of the cases contain this text; a message that quoted the refused value or the
        // broken JSON would show it.
        EXPECT_EQ(problems.find("SECRETKEY123"), std::string::npos);
        EXPECT_EQ(s.attributionKey, defaults.attributionKey);
        EXPECT_EQ(s.collectorUrl, defaults.collectorUrl);
        EXPECT_EQ(s.collectorToken, defaults.collectorToken);
        EXPECT_EQ(s.remoteConfigUrl, defaults.remoteConfigUrl);
        EXPECT_DOUBLE_EQ(s.requestTimeoutSeconds, defaults.requestTimeoutSeconds);
        EXPECT_EQ(s.batchSize, defaults.batchSize);
    }
}

TEST(ServiceSettings, AnUnreadableFileIsOneDeveloperLineAndTheDefaults) {
    testing_support::TempFolder folder("settings");
    struct Case {
        const char* what;
        std::string path;
        size_t warnings;
    };
    std::filesystem::create_directories(folder / "a-folder.json");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // anything loads the file.
    std::ofstream(folder / "broken.json") << R"({"attributionKey": "SECRETKEY123", )";
    std::ofstream(folder / "empty.json");
    const Case cases[] = {
        {"missing: quiet, an info line", folder / "missing.json", 0},
        {"a folder", folder / "a-folder.json", 1},
        {"malformed", folder / "broken.json", 1},
        {"empty", folder / "empty.json", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the counts below cover this load alone.
        engine::log::Capture capture;
        const ServiceSettings s = LoadServiceSettings(c.path);
        EXPECT_EQ(s.collectorUrl, "");
        EXPECT_EQ(s.attributionKey, "");
        size_t warnings = 0;
        for (const auto& line : capture.lines()) {
            if (line.level == engine::log::Level::Warning) ++warnings;
            EXPECT_EQ(line.text.find("SECRETKEY123"), std::string::npos);
        }
        EXPECT_EQ(warnings, c.warnings);
        // The missing file gives one line that is no warning, the other three one line that is.
        // Together the two counts rule out a second line of any level.
        EXPECT_EQ(capture.lines().size(), 1u);
    }
}

TEST(ServiceSettings, TheFileLivesInTheUsersConfigurationFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards oldXdg serves
    // only to tell unset from set, even when set to nothing.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(engine::services::DefaultSettingsPath(), "/tmp/cfg/ramblewick/services.json");
    // A relative path does not count, so the result falls back to .config under HOME. That is
    // checked only where HOME is itself absolute.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        EXPECT_EQ(engine::services::DefaultSettingsPath(),
                  std::string(home) + "/.config/ramblewick/services.json");
    }
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
