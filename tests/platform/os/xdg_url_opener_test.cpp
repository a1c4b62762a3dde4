#include "platform/os/xdg_url_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/log.hpp"

using engine::os::OpenResult;
using engine::os::XdgUrlOpener;

namespace fs = std::filesystem;

namespace {

// A folder with a stand-in opener that writes its arguments, one per line between brackets,
// into args.txt; PATH names only this folder and /bin (for the stand-in's shell) while it lives.
class StandInOpener : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("ramblewick-opener-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "bin");
        const char* old = std::getenv("PATH");
        oldPath_ = old ? old : "";
        ::setenv("PATH", ((folder_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    void InstallStandIn() {
        const fs::path script = folder_ / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out='"
                              << (folder_ / "args.tmp").string()
                              << "'\n"
                                 "printf '%s\\n' \"$#\" > \"$out\"\n"
                                 "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n"
                                 "mv \"$out\" '"
                              << (folder_ / "args.txt").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // What the stand-in was given, once it has run (it runs detached from the game).
    std::string RecordedArguments() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(folder_ / "args.txt") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(folder_ / "args.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
    std::string oldPath_;
};

TEST_F(StandInOpener, TheAddressArrivesAsTheOneArgument) {
    InstallStandIn();
    XdgUrlOpener opener;
    const std::string address = "mailto:help@ramblewick.example?subject=Ramblewick&body=%0D%0A--%0D%0AHi";
    EXPECT_EQ(opener.Open(address), OpenResult::Opened);
    EXPECT_EQ(RecordedArguments(), "1\n[" + address + "]\n");
}

TEST_F(StandInOpener, AHostileAddressNeverRunsACommand) {
    InstallStandIn();
    const fs::path marker = folder_ / "pwned";
    XdgUrlOpener opener;
    // Legal in a link, so it reaches the opener: as one argument, which no shell ever reads.
    const std::string address =
        "https://ramblewick.example/$(touch$IFS" + marker.string() + ");touch$IFS" + marker.string() + "'";
    EXPECT_EQ(opener.Open(address), OpenResult::Opened);
    EXPECT_EQ(RecordedArguments(), "1\n[" + address + "]\n");
    // Refused before anything starts.
    EXPECT_EQ(opener.Open("https://ramblewick.example/`touch " + marker.string() + "`"), OpenResult::Refused);
    EXPECT_EQ(opener.Open("https://ramblewick.example/\ntouch " + marker.string()), OpenResult::Refused);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(StandInOpener, NoOpenerOnTheMachineIsOneLineAndNothingStarts) {
    engine::log::Capture log;
    XdgUrlOpener opener;  // the stand-in is not installed, and /usr/bin or /bin may hold the real one
    ::setenv("PATH", (folder_ / "bin").string().c_str(), 1);
    EXPECT_EQ(opener.Open("https://ramblewick.example/"), OpenResult::NoOpener);
    const auto lines = log.Matching("not installed");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(StandInOpener, AnOpenerThatCannotBeExecutedIsAFailure) {
    engine::log::Capture log;
    // Executable by its mode, but its interpreter does not exist: the exec itself fails.
    const fs::path script = folder_ / "bin" / "xdg-open";
    std::ofstream(script) << "#!/nonexistent/interpreter\n";
    fs::permissions(script, fs::perms::owner_all);
    XdgUrlOpener opener;
    EXPECT_EQ(opener.Open("https://ramblewick.example/"), OpenResult::Failed);
    EXPECT_EQ(log.Matching("could not be started").size(), 1u);
}

TEST(XdgUrlOpenerFindProgram, SkipsEmptyEntriesAndFoldersWithoutTheProgram) {
    EXPECT_EQ(XdgUrlOpener::FindProgram("sh", "::/nonexistent:/bin"), "/bin/sh");
    EXPECT_EQ(XdgUrlOpener::FindProgram("sh", ""), "");
    EXPECT_EQ(XdgUrlOpener::FindProgram("no-such-opener-program", "/bin:/usr/bin"), "");
}

}  // namespace
