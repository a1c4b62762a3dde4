/*
 * Exercises the id that LoadOrCreateInstallId keeps in a file named install_id. The fixture gives
 * its tests an empty folder, and a second call on the same folder stands for a second run of the
 * game. Where the id cannot be stored, the call must still return a well-formed one and log that
 * it cannot be kept.
 */
#include "platform/os/install_id.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"

using engine::os::IsInstallId;
using engine::os::LoadOrCreateInstallId;

namespace fs = std::filesystem;

namespace {

class InstallIdFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart. Cases of one process
        // share the path, so leftovers are removed before the folder is made again.
        folder_ = fs::temp_directory_path() / ("ramblewick-install-id-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // With an error_code, remove_all reports filesystem errors there instead of throwing out
        // of the cleanup.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
};

TEST_F(InstallIdFolder, IsMadeOnceAndKeptAcrossRuns) {
    const std::string first = LoadOrCreateInstallId(folder_.string());
    EXPECT_TRUE(IsInstallId(first)) << first;
    EXPECT_EQ(LoadOrCreateInstallId(folder_.string()), first);
    std::ifstream in(folder_ / "install_id");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, first);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(InstallIdFolder, AFileThatHoldsNoIdIsReplacedWithOneLine) {
    std::ofstream(folder_ / "install_id") << "not an id\n";
    engine::log::Capture log;
    const std::string id = LoadOrCreateInstallId(folder_.string());
    EXPECT_TRUE(IsInstallId(id));
    EXPECT_EQ(log.lines().size(), 1u);
    // Getting the same id again proves the bad content was overwritten, not just ignored for one
    // run.
    EXPECT_EQ(LoadOrCreateInstallId(folder_.string()), id);
}

TEST_F(InstallIdFolder, AnUnwritableFolderGivesAnIdForThisRun) {
    // A file where the folder should be: nothing can be written under it, not even by root.
    const fs::path notAFolder = folder_ / "file";
    std::ofstream(notAFolder) << "x";
    engine::log::Capture log;
    EXPECT_TRUE(IsInstallId(LoadOrCreateInstallId(notAFolder.string())));
    EXPECT_EQ(log.Matching("cannot be kept").size(), 1u);
}

TEST(InstallId, TwoInstallsGetDifferentIds) {
    EXPECT_NE(LoadOrCreateInstallId(""), LoadOrCreateInstallId(""));
    // 32 characters but partly in capitals, then all lowercase but only 16 long: each breaks one
    // rule.
    EXPECT_FALSE(IsInstallId("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(IsInstallId("0123456789abcdef"));
}

}  // namespace
