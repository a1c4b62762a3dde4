// Runs the real executable headless, as a player's machine or CI would.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/data_folder_lock.hpp"

namespace fs = std::filesystem;

namespace {
// exitCode stays -1 when the shell could not be started or the run ended by a signal, so a check
// for 0 or 1 fails in both cases.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

GameRun RunGame(const std::string& args) {
    // An empty config folder of its own: the user's settings (a collector address) must not
    // leak into test runs.
    const fs::path config =
        fs::temp_directory_path() / ("ramblewick-run-" + std::to_string(getpid())) / "config";
    fs::create_directories(config);
    // The shell splits `args` into words, so a path with a space in it would need quoting by the
    // caller. Standard error is folded into the same pipe, so `output` holds both streams.
    const std::string cmd = "XDG_CONFIG_HOME=" + config.string() + " " + std::string(RAMBLEWICK_BINARY_PATH) +
                            " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // Called only after the pipe has been read to its end: waiting first could hang on a child
    // blocked by a full pipe.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives a path that does not exist yet: an old folder is removed and no new one is made, so a test
// that puts files there first must create it. The process id keeps test processes running side by
// side apart.
std::string FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ramblewick-run-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    return dir.string();
}

// Reads the whole file unconverted; a file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// three times in "aaaa".
size_t Count(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}
}  // namespace

TEST(HeadlessRun, BootsTheBaseSceneAndLoadsTheGameScenes) {
    const std::string data = FreshDir("boot");
    const GameRun r = RunGame("--headless --frames 120 --seed 7 --data-dir " + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The space after the 1 keeps "frame:10" and the like from matching.
    EXPECT_NE(r.output.find("LOADTEST: Wait On Start frame:1 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("LOADTEST: Completely Load Scene:Game"), std::string::npos);
    EXPECT_NE(r.output.find("LOADTEST: Completely Load Scene:Ui"), std::string::npos);
    EXPECT_EQ(Count(r.output, "error:"), 0u) << r.output;
    EXPECT_TRUE(fs::exists(fs::path(data) / "preferences.sqlite3"));
    EXPECT_TRUE(fs::exists(fs::path(data) / "ramblewick.log"));
}

// Headless frames are the window's frames: the renderer draws every one on the null device and
// the HUD's draw list is built; --no-draw leaves both out and plays the same game.
TEST(HeadlessRun, DrawsEveryFrameOnTheNullDeviceUnlessToldNotTo) {
    // The seed and start time are the same as in the run without drawing further down, so the two
    // differ only in the drawing and the data folder.
    const GameRun drawn =
        RunGame("--headless --frames 300 --seed 7 --start-time 1767225600 --data-dir " + FreshDir("drawn"));
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    unsigned long long frames = 0, calls = 0, ui = 0;
    const size_t at = drawn.output.find("headless: ");
    ASSERT_NE(at, std::string::npos) << drawn.output;
    // sscanf returns 3 only when the text matched up to the third number and all three were read.
    ASSERT_EQ(std::sscanf(drawn.output.c_str() + at,
                          "headless: %llu frames drawn on the null device, %llu draw calls, %llu UI commands",
                          &frames, &calls, &ui),
              3)
        << drawn.output.substr(at, 120);
    // One drawn frame for each of the 300 asked for; the two counts below must then exceed one a
    // frame on average.
    EXPECT_EQ(frames, 300u);
    EXPECT_GT(calls, frames) << "the scene and the HUD take more than one draw a frame";
    EXPECT_GT(ui, frames) << "the HUD is drawn every frame";

    const GameRun bare = RunGame(
        "--headless --no-draw --frames 300 --seed 7 --start-time 1767225600 --data-dir " + FreshDir("bare"));
    ASSERT_EQ(bare.exitCode, 0) << bare.output;
    // The summary line itself must be missing, not merely show zeros.
    EXPECT_EQ(bare.output.find("headless: "), std::string::npos);
    EXPECT_NE(RunGame("--no-draw --frames 1").exitCode, 0) << "--no-draw is for headless runs";
}

TEST(HeadlessRun, AnUnwritableDataFolderIsReportedOnceAndTheGameGoesOn) {
    const std::string parent = FreshDir("readonly");
    fs::create_directories(parent);
    // A plain file stands where the data folder's parent should be. Taking write permission away
    // would not do, since root ignores it.
    const std::string blocker = parent + "/file";
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // A folder below a plain file can never be created, even by root.
    const GameRun r = RunGame("--headless --frames 60 --data-dir " + blocker + "/data");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Exactly one over 60 frames, so the complaint is not repeated each frame or at each attempt
    // to write.
    EXPECT_EQ(Count(r.output, "is not writable"), 1u) << r.output;
    EXPECT_NE(r.output.find(blocker + "/data"), std::string::npos) << "the message names the folder";
}

// The test holds the folder's lock as a running game would: the second game stops before it
// opens, writes or logs anything there.
TEST(HeadlessRun, ASecondGameOnTheSameDataFolderStopsWithAClearMessage) {
    const std::string data = FreshDir("second");
    // A first full run leaves a real store and log behind and has let go of the folder by the time
    // it returns, so the test can take the lock next.
    ASSERT_EQ(RunGame("--headless --no-draw --frames 60 --data-dir " + data).exitCode, 0);
    const std::string store = data + "/preferences.sqlite3";
    const std::string log = data + "/ramblewick.log";
    // The store is dated an hour back, so even a write of the very same bytes would show as a
    // newer time.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(store, then);
    const std::string storeBefore = Bytes(store), logBefore = Bytes(log);

    {
        // The lock lives until the end of this block; the run after it needs the folder free
        // again.
        auto running = engine::DataFolderLock::Acquire(data);
        ASSERT_TRUE(running.lock) << running.problem;
        const GameRun second = RunGame("--headless --frames 60 --data-dir " + data);
        EXPECT_EQ(second.exitCode, 1) << second.output;
        EXPECT_EQ(Count(second.output, "is in use"), 1u) << second.output;
        EXPECT_NE(second.output.find(data), std::string::npos) << "names the folder: " << second.output;
        // The holder is this test process, so the message has to carry the test's own process id.
        EXPECT_NE(second.output.find("pid " + std::to_string(getpid())), std::string::npos) << second.output;
        EXPECT_NE(second.output.find("--data-dir"), std::string::npos)
            << "says what to do: " << second.output;
        EXPECT_EQ(second.output.find("LOADTEST"), std::string::npos) << "the game never starts";
        EXPECT_EQ(Bytes(store), storeBefore);
        EXPECT_EQ(fs::last_write_time(store), then);
        // The first run's log must come through unchanged: the refusal goes to the console, not to
        // the folder.
        EXPECT_EQ(Bytes(log), logBefore) << "the running game's log is its own";
    }
    EXPECT_EQ(RunGame("--headless --no-draw --frames 60 --data-dir " + data).exitCode, 0)
        << "the folder is free once the first game has gone";
}

TEST(HeadlessRun, AStoreOfAnotherProgramIsLeftAsItIsAndTheGameGoesOnInMemory) {
    const std::string data = FreshDir("foreign");
    fs::create_directories(data);
    const std::string store = data + "/preferences.sqlite3";
    sqlite3* db = nullptr;
    // A valid SQLite file with a table of its own under the name the game uses, so the game has to
    // tell by the content that the store is not its own.
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                           "INSERT INTO notes (body) VALUES ('not a game');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the bytes are read, so the copy is of a finished file that no connection of
    // the test still holds.
    sqlite3_close(db);
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(store, then);
    const std::string before = Bytes(store);

    // Long enough for the periodic save, which goes to memory.
    const GameRun r = RunGame("--headless --no-draw --autoplay --frames 900 --data-dir " + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // One line says the file was left alone and one says what that means for the player; the exit
    // code still has to be 0.
    EXPECT_EQ(Count(r.output, "left as it is"), 1u) << r.output;
    EXPECT_EQ(Count(r.output, "progress will not be kept after this run"), 1u) << r.output;
    EXPECT_NE(r.output.find("\"notes\""), std::string::npos) << "says what is in it: " << r.output;
    EXPECT_EQ(Bytes(store), before);
    EXPECT_EQ(fs::last_write_time(store), then);
}

// The lines a crash soak compares with the store: the live state on the record's own clock every
// second, and each save as the store holds it.
TEST(HeadlessRun, ReportProgressPrintsTheLiveStateAndEverySaveOnTheRecordsClock) {
    const std::string data = FreshDir("progress");
    // 1500 frames at 60 a second make 25 s, enough for more than twenty live lines and at least
    // two saves.
    const GameRun r = RunGame(
        "--headless --no-draw --autoplay --report-progress 1 --frames 1500 --start-time 1767225600 "
        "--data-dir " +
        data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<long long> beats, stamps;
    long long lastLevel = -1, savedLevel = -1;
    for (size_t at = r.output.find("progress: "); at != std::string::npos;
         at = r.output.find("progress: ", at + 1)) {
        long long t = 0, level = 0, blocks = 0, money = 0, crystals = 0;
        const char* line = r.output.c_str() + at;
        // The saved form is tried first. On a live line the words "saved at" do not match, sscanf
        // reads nothing, and the line goes to the other branch.
        if (std::sscanf(line, "progress: saved at %lld s, level %lld, blocks %lld, money %lld, crystals %lld",
                        &t, &level, &blocks, &money, &crystals) == 5) {
            stamps.push_back(t);
            savedLevel = level;
        } else {
            // A line in neither form stops the test here and is printed, rather than being
            // skipped.
            ASSERT_EQ(
                std::sscanf(line, "progress: %lld ms, level %lld, blocks %lld, money %lld, crystals %lld", &t,
                            &level, &blocks, &money, &crystals),
                5)
                << std::string(line, 80);
            beats.push_back(t);
            lastLevel = level;
        }
    }
    // 1500 frames are 25 s of the clock, less start-up: a line a second, a save every ten.
    ASSERT_GE(beats.size(), 20u) << r.output;
    // Live lines carry milliseconds and saves carry seconds; this is the start time of 1767225600
    // s in milliseconds.
    EXPECT_GE(beats.front(), 1767225600000LL);
    for (size_t i = 1; i < beats.size(); ++i) {
        EXPECT_GE(beats[i] - beats[i - 1], 1000) << i;
        // A frame lasts about 16.7 ms, so a line due at 1000 ms comes out by 1017 ms at the
        // latest.
        EXPECT_LE(beats[i] - beats[i - 1], 1017) << "within the frame after the second: " << i;
    }
    ASSERT_GE(stamps.size(), 2u) << "the first save at start, then the periodic one";
    for (size_t i = 1; i < stamps.size(); ++i) {
        EXPECT_GE(stamps[i], stamps[i - 1]);
        // Stamps are whole seconds, so ten seconds and a frame can read as 11.
        EXPECT_LE(stamps[i] - stamps[i - 1], 11) << "saved every ten seconds";
    }
    // The last save may come after the last live line, but by no more than the second between two
    // lines.
    EXPECT_LE(stamps.back() * 1000, beats.back() + 1000) << "the stamps are the lines' clock";
    EXPECT_GE(lastLevel, savedLevel);
}

TEST(HeadlessRun, HelpAndVersion) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--frames", "--seed", "--data-dir", "--version"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    const GameRun version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("ramblewick "), std::string::npos);
    // A value that is not a number has to fail, not be read as 0 frames.
    const GameRun bad = RunGame("--frames banana");
    EXPECT_NE(bad.exitCode, 0);
}

TEST(HeadlessRun, ArgumentsOutOfRangeAreRefusedWithAClearMessage) {
    struct Case {
        std::string args;
        std::string says;
    };
    // Each case pairs a command line with the option its message must name. 2147483648 is one past
    // the largest signed 32-bit number, and the twenty nines do not fit in 64 bits either, so both
    // limits are tried.
    const Case cases[] = {
        {"--headless --frames 1 --start-time -5", "--start-time"},
        {"--headless --frames 1 --start-time 2147483648", "--start-time"},
        {"--headless --frames 1 --start-time 99999999999999999999", "--start-time"},
        {"--headless --frames 99999999999999999999", "--frames"},
        {"--headless --frames 1 --seed -1", "--seed"},
        {"--headless --frames 1 --report-progress 0", "--report-progress"},
        {"--preview-station -3 --screenshot x.png", "--preview-station"},
    };
    for (const Case& c : cases) {
        const GameRun r = RunGame(c.args + " --data-dir " + FreshDir("args"));
        EXPECT_NE(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        // LOADTEST lines come from scene loading, so their absence shows that the arguments were
        // checked before that.
        EXPECT_EQ(r.output.find("LOADTEST"), std::string::npos)
            << "refused before the game starts: " << c.args;
    }
}

TEST(HeadlessRun, AStationBeyondTheCatalogueAndAFailedScreenshotExitWithAFailure) {
    const std::string data = FreshDir("screenshot");
    // Stations count from 0, so with 15 of them number 15 is the first one outside. The message is
    // matched word for word; a longer catalogue means changing both the argument and the text
    // here.
    const GameRun beyond = RunGame("--preview-station 15 --screenshot " + data + "/p.png --data-dir " + data);
    EXPECT_NE(beyond.exitCode, 0) << beyond.output;
    EXPECT_NE(beyond.output.find("there are 15 stations, 0 to 14"), std::string::npos) << beyond.output;
    EXPECT_FALSE(fs::exists(data + "/p.png"));

    // The station is fine this time; the picture goes to a folder that does not exist, and the run
    // must report that with its exit code.
    const GameRun unwritable =
        RunGame("--frames 1 --screenshot " + data + "/no/such/folder/shot.png --data-dir " + data);
    EXPECT_NE(unwritable.exitCode, 0) << unwritable.output;
    EXPECT_NE(unwritable.output.find("shot.png"), std::string::npos) << "the message names the file";
}
