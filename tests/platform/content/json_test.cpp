/*
 * Checks that JSON text and files that are broken or hostile come back as an empty result with a
 * readable reason, and that good ones parse. Parameterised cases cover ParseJson on text: numbers
 * out of range, deep nesting, truncation and bytes that are not UTF-8. Further tests pin the
 * nesting limit, the position given in errors and the writing of bad strings. The last group goes
 * through ReadJsonFile with real files in a temporary folder.
 */
#include "platform/content/json.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Nested(2, "[", "]", "1") gives "[[1]]"; an empty close leaves the brackets open.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// errorMentions need only occur somewhere in the error.
struct HostileText {
    std::string name;
    std::string text;
    std::string errorMentions;
};

class JsonHostileText : public ::testing::TestWithParam<HostileText> {};

TEST_P(JsonHostileText, IsAParseErrorThatNamesTheFault) {
    std::string error;
    const auto parsed = engine::ParseJson(GetParam().text, &error);
    EXPECT_FALSE(parsed.has_value());
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
}

// DeepButUnclosed is wrong in two ways, and the depth must be the fault reported, not the missing
// brackets.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonHostileText,
    ::testing::Values(HostileText{"NumberBeyondDouble", R"({"money": 1e400})", "1e400"},
                      HostileText{"NegativeNumberBeyondDouble", "[-1e999]", "1e999"},
                      HostileText{"DeepArraysAtTheEnd", Nested(100000, "[", "]", ""),
                                  "nested deeper than 256"},
                      HostileText{"DeepObjectsInTheMiddle",
                                  R"({"a": 1, "b": )" + Nested(5000, R"({"x": )", "}", "1") + R"(, "c": 2})",
                                  "nested deeper than 256"},
                      HostileText{"DeepButUnclosed", Nested(3000, "[", "", ""), "nested deeper than 256"},
                      HostileText{"Truncated", R"({"level": 3, "money": )", "line 1"},
                      HostileText{"NotUtf8", "{\"name\": \"\xff\xfe\"}", "line 1"},
                      HostileText{"Empty", "", "line 1"}),
    [](const auto& p) { return p.param.name; });

TEST(Json, NestingUpToTheLimitParsesAndBracketsInStringsDoNotCount) {
    EXPECT_TRUE(engine::ParseJson(Nested(engine::kMaxJsonDepth, "[", "]", "")).has_value());
    EXPECT_FALSE(engine::ParseJson(Nested(engine::kMaxJsonDepth + 1, "[", "]", "")).has_value());
    const std::string brackets(10000, '[');
    // The escaped quote does not end the string, so the three brackets after it are still text.
    // The value is the 10000 brackets, one quote and three more brackets, hence the 4 below.
    const auto parsed = engine::ParseJson(R"({"text": ")" + brackets + R"(\"[[["})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["text"].get<std::string>().size(), brackets.size() + 4);
}

TEST(Json, ErrorsGiveLineAndColumn) {
    std::string error;
    EXPECT_FALSE(engine::ParseJson("{\n  \"a\": 1,\n  oops\n}", &error));
    // rfind from position 0 matches only at the start, so the error has to begin with the
    // position. The word oops stands on the third line after two spaces.
    EXPECT_EQ(error.rfind("line 3, column 3", 0), 0u) << error;
}

TEST(Json, CompactTextOfNonUtf8StringsIsReplacedNotThrown) {
    engine::Json j = engine::Json::object();
    // A lone 0xE9 byte is not valid UTF-8. Parsing the result back proves that it was replaced,
    // since ParseJson refuses such bytes.
    j["name"] = std::string("caf\xe9");
    std::string text;
    EXPECT_NO_THROW(text = engine::ToCompactJson(j));
    EXPECT_TRUE(engine::ParseJson(text).has_value()) << text;
}

// The test's name is part of the folder's name, so tests of this fixture do not share files.
struct JsonFileFixture : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("json_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
};

TEST_F(JsonFileFixture, AFolderInPlaceOfAFileSaysSo) {
    std::filesystem::create_directories(dir / "Meadow.json");
    std::string error;
    EXPECT_FALSE(engine::ReadJsonFile((dir / "Meadow.json").string(), &error));
    EXPECT_EQ(error, "is a folder, not a file");
}

TEST_F(JsonFileFixture, ABinaryFileStartingWithNulSaysSo) {
    std::string error;
    // The explicit length 4 matters: built from the literal alone, the string would end at the
    // first NUL and be empty.
    EXPECT_FALSE(engine::ReadJsonFile(Write("blob.json", std::string("\0\0{}", 4)), &error));
    EXPECT_NE(error.find("NUL byte"), std::string::npos) << error;
}

TEST_F(JsonFileFixture, MissingAndGoodFiles) {
    std::string error;
    EXPECT_FALSE(engine::ReadJsonFile((dir / "absent.json").string(), &error));
    EXPECT_EQ(error, "file not found");
    const auto good = engine::ReadJsonFile(Write("good.json", R"({"a": [1, 2]})"), &error);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["a"].size(), 2u);
}

}  // namespace
