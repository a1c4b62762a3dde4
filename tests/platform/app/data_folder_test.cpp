/*
 * Checks how a resolved data folder is claimed and opened. ClaimDataFolder takes the lock and may
 * change the folder it is given: if the lock cannot be made, writable becomes false, and
 * OpenDataFolder then hands out a store but leaves no preferences file.
 */
#include "platform/app/data_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace {
engine::DataFolder FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ramblewick-folder-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    return engine::ResolveDataFolder(dir.string());
}
}  // namespace

TEST(DataFolder, AClaimedFolderIsRefusedToASecondClaim) {
    engine::DataFolder folder = FreshFolder("claimed");
    ASSERT_TRUE(folder.writable) << folder.problem;
    const auto first = engine::ClaimDataFolder(folder);
    ASSERT_TRUE(first.lock) << first.problem;

    // Resolved anew, so its writable flag is separate from the first one's and shows what the
    // second claim alone did to it.
    engine::DataFolder again = engine::ResolveDataFolder(folder.path);
    const auto second = engine::ClaimDataFolder(again);
    EXPECT_TRUE(second.inUse);
    EXPECT_TRUE(again.writable) << "in use is not unwritable: the caller stops";
}

// Without a lock the game cannot know that no other game saves there, so it saves nothing.
TEST(DataFolder, AFolderWhoseLockCannotBeMadeIsKeptInMemory) {
    engine::DataFolder folder = FreshFolder("no-lock");
    // A folder in the lock file's place makes the claim fail without there being a holder.
    fs::create_directories(engine::DataFolderLock::FileIn(folder.path));
    const auto claim = engine::ClaimDataFolder(folder);
    EXPECT_FALSE(claim.lock);
    EXPECT_FALSE(claim.inUse);
    EXPECT_FALSE(folder.writable);

    engine::log::Capture capture;
    const auto store = engine::OpenDataFolder(folder);
    ASSERT_TRUE(store);
    EXPECT_EQ(capture.Matching("is not writable").size(), 1u);
    EXPECT_EQ(capture.Matching("ramblewick.lock").size(), 1u) << "the line says why";
    EXPECT_FALSE(fs::exists(folder.PreferencesFile()));
}
