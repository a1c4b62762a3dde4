#include "platform/services/json_lines_file.hpp"

#include <gtest/gtest.h>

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
