/*
 * Checks that a data folder's lock is refused while another holder has it, that the refusal names
 * the holder's process id, and that the lock ends with its owner. Acquire returns a lock, an inUse
 * flag and a problem text, and the folder stays taken as long as the lock object lives. One test
 * forks a child to hold the lock and kills it.
 */
#include "platform/app/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string FreshFolder(const std::string& name) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("ramblewick-lock-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}
}  // namespace

TEST(DataFolderLock, ASecondHolderIsToldWhoHasItUntilTheFirstLetsGo) {
    const std::string folder = FreshFolder("two");
    auto first = engine::DataFolderLock::Acquire(folder);
    ASSERT_TRUE(first.lock) << first.problem;

    const auto second = engine::DataFolderLock::Acquire(folder);
    EXPECT_FALSE(second.lock) << "two games in one process are kept apart too";
    EXPECT_TRUE(second.inUse);
    EXPECT_NE(second.problem.find("pid " + std::to_string(getpid())), std::string::npos) << second.problem;

    first.lock.reset();
    const auto third = engine::DataFolderLock::Acquire(folder);
    EXPECT_TRUE(third.lock) << third.problem;
}

// A game killed outright never runs a destructor; the kernel still drops its lock.
TEST(DataFolderLock, AKilledHolderLeavesNoStaleLock) {
    const std::string folder = FreshFolder("killed");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto held = engine::DataFolderLock::Acquire(folder);
        const char c = held.lock ? 1 : 0;
        if (write(ready[1], &c, 1) != 1) _exit(4);
        // The child keeps held alive until it is killed, so no destructor gets to release the
        // lock.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early makes read return 0 rather than
    // wait forever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 1) << "the child took the lock";

    const auto whileAlive = engine::DataFolderLock::Acquire(folder);
    EXPECT_TRUE(whileAlive.inUse);
    EXPECT_NE(whileAlive.problem.find("pid " + std::to_string(child)), std::string::npos)
        << whileAlive.problem;

    kill(child, SIGKILL);
    int status = 0;
    // Once the child has been reaped its files are closed, so the next Acquire can't race with its
    // exit.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto afterKill = engine::DataFolderLock::Acquire(folder);
    EXPECT_TRUE(afterKill.lock) << afterKill.problem;
    EXPECT_TRUE(fs::exists(engine::DataFolderLock::FileIn(folder))) << "the file itself stays";
}

TEST(DataFolderLock, ALockFileThatCannotBeMadeIsAProblemNotAHolder) {
    const std::string folder = FreshFolder("blocked");
    fs::create_directories(engine::DataFolderLock::FileIn(folder));  // a folder where the file goes
    const auto attempt = engine::DataFolderLock::Acquire(folder);
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.inUse);
    EXPECT_NE(attempt.problem.find("ramblewick.lock"), std::string::npos) << attempt.problem;
}
