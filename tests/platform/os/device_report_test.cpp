/*
 * Checks how a device report is put together from hardware names, locale variables, the os-release
 * text and a stored install id. The first tests feed plain strings or a lookup function to one
 * helper at a time. The last one builds a small folder tree, points DeviceSources at it and reads
 * the whole report, so those values do not depend on the machine running the test.
 */
#include "platform/os/device_report.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/os/install_id.hpp"

using namespace engine::os;

namespace fs = std::filesystem;

TEST(DeviceReport, ModelNamesVendorAndProductAndFallsBackToTheMachine) {
    EXPECT_EQ(DeviceModel("LENOVO\n", "  20XW0026GE ", "x86_64"), "LENOVO 20XW0026GE");
    EXPECT_EQ(DeviceModel("To Be Filled By O.E.M.", "B550M Pro", "x86_64"), "B550M Pro");
    // Both names are filler text here, so the machine name is used; above, only the vendor was,
    // and the product stood alone.
    EXPECT_EQ(DeviceModel("System manufacturer", "System Product Name", "aarch64"), "aarch64");
    EXPECT_EQ(DeviceModel("", "", "x86_64"), "x86_64");
    // The hex escape ends at V, which is no hex digit, so the string holds one control character,
    // and that comes out as a space.
    EXPECT_EQ(DeviceModel("Odd\x01Vendor", "", ""), "Odd Vendor");
    EXPECT_EQ(DeviceModel("", "", ""), "Unknown");
}

TEST(DeviceReport, LanguageIsNamedFromTheMessagesLocale) {
    // The encoding after the dot and the modifier after @ do not affect the name. The region does
    // for Chinese, where CN and TW give different results.
    const std::map<std::string, std::string> cases = {{"en_US.UTF-8", "English"},
                                                      {"de_DE.UTF-8@euro", "German"},
                                                      {"pt_BR", "Portuguese"},
                                                      {"zh_CN.UTF-8", "Chinese (Simplified)"},
                                                      {"zh_TW.UTF-8", "Chinese (Traditional)"},
                                                      {"fr", "French"},
                                                      {"C", "Unknown"},
                                                      {"POSIX", "Unknown"},
                                                      {"", "Unknown"},
                                                      {"tlh_QO", "Unknown"},
                                                      {"C.UTF-8", "Unknown"}};
    for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageName(locale), name) << locale;

    std::map<std::string, std::string> env = {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}};
    // Captures env by reference, so the edits to LC_ALL below are seen by the next lookup. The
    // returned pointer belongs to the map's string.
    auto read = [&](const char* n) -> const char* {
        const auto it = env.find(n);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(MessagesLocale(read), "de_DE.UTF-8");
    env["LC_ALL"] = "ja_JP.UTF-8";
    EXPECT_EQ(MessagesLocale(read), "ja_JP.UTF-8");
    env["LC_ALL"] = "";  // set but empty counts as unset
    EXPECT_EQ(MessagesLocale(read), "de_DE.UTF-8");
}

TEST(DeviceReport, PrettyNameIsReadFromOsRelease) {
    // The NAME line comes first and must not be taken for PRETTY_NAME; the quotes are stripped
    // from the value.
    EXPECT_EQ(
        PrettyName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
        "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(PrettyName("PRETTY_NAME=Plain\n"), "Plain");
    EXPECT_EQ(PrettyName("NAME=x\n"), "");
}

TEST(DeviceReport, TheWholeReportComesFromTheSourcesGiven) {
    const fs::path dir = fs::temp_directory_path() / ("ramblewick-device-" + std::to_string(::getpid()));
    // Clears anything left by an earlier run that had the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir / "dmi");
    fs::create_directories(dir / "data");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the report is read.
    std::ofstream(dir / "dmi" / "sys_vendor") << "ACME\n";
    std::ofstream(dir / "dmi" / "product_name") << "Roadster 9\n";
    std::ofstream(dir / "os-release") << "PRETTY_NAME=\"Test OS 1\"\n";
    DeviceSources sources;
    sources.dmiFolder = (dir / "dmi").string();
    sources.osReleaseFile = (dir / "os-release").string();
    sources.env = [](const char* n) -> const char* {
        return std::string(n) == "LANG" ? "it_IT.UTF-8" : nullptr;
    };
    const DeviceReport r = ReadDeviceReport((dir / "data").string(), sources);
    EXPECT_EQ(r.model, "ACME Roadster 9");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest open.
    EXPECT_EQ(r.osDescription.rfind("Test OS 1; Linux ", 0), 0u) << r.osDescription;
    EXPECT_EQ(r.appVersion, RAMBLEWICK_VERSION);
    EXPECT_EQ(r.language, "Italian");
    EXPECT_TRUE(IsInstallId(r.installId));
    // A second read with the same data folder must return the same id, not a new one.
    EXPECT_EQ(ReadDeviceReport((dir / "data").string(), sources).installId, r.installId);
    fs::remove_all(dir);
}
