#include "platform/services/json_lines_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/services/service_test_support.hpp"

using engine::Json;
using engine::services::JsonLinesFile;
using engine::services::ReadJsonLines;

TEST(JsonLinesFile, EveryOpeningAppendsAfterWhatIsThere) {
    testing_support::TempFolder folder("lines");
    const std::string path = folder / "sub/events.jsonl";
    {
        JsonLinesFile file(path);
        ASSERT_TRUE(file.Append(Json{{"n", 1}}));
        ASSERT_TRUE(file.Append(std::vector<Json>{{{"n", 2}}, {{"n", 3}}}));
    }
    {
        JsonLinesFile again(path);
        ASSERT_TRUE(again.Append(Json{{"n", 4}}));
        // Readable while still open: nothing waits in a buffer of ours.
        const auto lines = ReadJsonLines(path);
        ASSERT_EQ(lines.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]["n"], i + 1);
    }
}

TEST(JsonLinesFile, ALineCutShortByACrashIsSkippedAndTheRestIsKept) {
    testing_support::TempFolder folder("cut");
    const std::string path = folder / "events.jsonl";
    JsonLinesFile(path).Append(std::vector<Json>{{{"n", 1}}, {{"n", 2}}});
    std::ofstream(path, std::ios::app) << R"({"n":3,"na)";  // what a crash mid-write can leave
    JsonLinesFile(path).Append(Json{{"n", 4}});
    size_t skipped = 0;
    const auto lines = ReadJsonLines(path, &skipped);
    EXPECT_EQ(skipped, 1u);
    ASSERT_EQ(lines.size(), 3u) << "the next run's first line starts on a line of its own";
    EXPECT_EQ(lines[0]["n"], 1);
    EXPECT_EQ(lines[1]["n"], 2);
    EXPECT_EQ(lines[2]["n"], 4);
}

TEST(JsonLinesFile, AnUnopenableFileRefusesAppendsWithOneLine) {
    testing_support::TempFolder folder("blocked");
    std::ofstream(folder / "plain-file") << "x";
    JsonLinesFile file(folder / "plain-file/events.jsonl");  // a file where a folder should be
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.Append(Json{{"n", 1}}));
    JsonLinesFile memoryOnly("");
    EXPECT_TRUE(memoryOnly.Append(Json{{"n", 1}})) << "no path: nothing to write, nothing failed";
}

TEST(JsonLinesFile, AKillDuringABurstOfAppendsKeepsEveryEarlierLineWhole) {
    testing_support::TempFolder folder("kill");
    const std::string path = folder / "events.jsonl";
    const std::string big(2048, 'x');  // long lines make a torn write likely if one could happen
    JsonLinesFile(path).Append(std::vector<Json>{{{"n", -2}}, {{"n", -1}}});
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        JsonLinesFile file(path);
        for (int n = 0;; ++n) {
            if (!file.Append(std::vector<Json>{{{"n", n}, {"pad", big}}, {{"n", n}, {"pad", big}}})) _exit(3);
            if (n == 50) {
                const char c = 1;
                if (write(ready[1], &c, 1) != 1) _exit(4);
            }
        }
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    usleep(20'000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    JsonLinesFile(path).Append(Json{{"n", "after"}});
    size_t skipped = 0;
    const auto lines = ReadJsonLines(path, &skipped);
    // The kernel may cut a write short when a fatal signal arrives between pages, so the
    // batch being written at the kill can be torn: at most that one line is skipped.
    EXPECT_LE(skipped, 1u);
    ASSERT_GE(lines.size(), 2u + 2 * 51 + 1);
    EXPECT_EQ(lines[0]["n"], -2);
    EXPECT_EQ(lines[1]["n"], -1);
    // Batches of two equal lines, in order, none missing; only the last may be incomplete.
    const size_t batchLines = lines.size() - 3;
    for (size_t i = 0; i < batchLines; ++i) {
        EXPECT_EQ(lines[2 + i]["n"], static_cast<int>(i / 2));
        EXPECT_EQ(lines[2 + i]["pad"], big);
    }
    EXPECT_EQ(lines.back()["n"], "after");
}
