/*
 * Checks how content readers treat JSON members of the wrong type: the caller's default is used,
 * one error line names the file and the member, and loading goes on. The first test calls
 * ReadMemberOr directly for each type. The second feeds faulty documents to the model and
 * animation loaders and counts the lines. A log capture in the fixture collects what they report.
 */
#include "platform/content/content_read.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/animation_clip.hpp"
#include "platform/core/log.hpp"
#include "platform/gfx/model_format.hpp"

namespace {

using engine::Json;

// The console is silenced because these tests provoke errors on purpose; the capture still
// receives the lines.
struct ContentReadFixture : ::testing::Test {
    void SetUp() override { engine::log::SetConsoleOutput(false); }
    void TearDown() override { engine::log::SetConsoleOutput(true); }
    engine::log::Capture capture;
};

TEST_F(ContentReadFixture, WrongTypesGiveTheDefaultAndOneLineNamingFileMemberAndType) {
    const Json doc = Json::parse(R"({"name": 5, "loop": "yes", "count": 1.5, "big": 3000000000, "speed": 1e39,
                                     "ratio": "half", "good": "Meadow"})");
    EXPECT_EQ(engine::ReadMemberOr(doc, "name", std::string("Plain"), "Clips/Walk.json"), "Plain");
    EXPECT_EQ(engine::ReadMemberOr(doc, "loop", false, "Clips/Walk.json"), false);
    // A fraction is not cut down to 1: it counts as the wrong type for an int.
    EXPECT_EQ(engine::ReadMemberOr(doc, "count", 4, "Clips/Walk.json"), 4);
    // 3000000000 is above the largest 32-bit int, 2147483647. Read as int64_t further down, the
    // same number fits and is returned.
    EXPECT_EQ(engine::ReadMemberOr(doc, "big", 4, "Clips/Walk.json"), 4);
    EXPECT_EQ(engine::ReadMemberOr(doc, "speed", 2.0f, "Clips/Walk.json"),
              std::numeric_limits<float>::infinity())
        << "beyond the float range reads as infinity, a defined conversion";
    EXPECT_EQ(engine::ReadMemberOr(doc, "ratio", 0.5, "Clips/Walk.json"), 0.5);
    const auto lines = capture.lines();
    // Six reads but five lines, in the order of the calls: the infinite speed is a valid number
    // and reports nothing.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "Clips/Walk.json: \"name\" should be a string, not number; using the default");
    EXPECT_EQ(lines[1].text,
              "Clips/Walk.json: \"loop\" should be true or false, not string; using the default");
    EXPECT_EQ(
        lines[3].text,
        "Clips/Walk.json: \"big\" should be a whole number, not a number out of range; using the default");
    for (const auto& l : lines) EXPECT_EQ(l.level, engine::log::Level::Error);

    capture.Clear();
    EXPECT_EQ(engine::ReadMemberOr(doc, "good", std::string(), "x"), "Meadow");
    // An absent member is normal and gives the default without a line.
    EXPECT_EQ(engine::ReadMemberOr(doc, "absent", 7, "x"), 7);
    EXPECT_EQ(engine::ReadMemberOr(Json::array({1, 2}), "name", 7, "x"), 7) << "not an object: the default";
    EXPECT_EQ(engine::ReadMemberOr(Json::parse(R"({"big": 3000000000})"), "big", int64_t{0}, "x"),
              3000000000);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ContentReadFixture, ModelsAndClipsWithWrongMemberTypesLoadWithDefaults) {
    std::string error;
    const auto box = engine::BuildModel(
        Json::parse(R"({"occlusion": "dark", "parts": [{"shape": 3, "segments": "x"}]})"), "Crate", error);
    ASSERT_NE(box, nullptr) << error;
    // One line each for occlusion, shape and segments.
    EXPECT_EQ(capture.Matching("Crate").size(), 3u);

    const auto clip =
        engine::anim::AnimationClip::FromJson(Json::parse(R"({"name": [], "wrap": false, "length": "long",
                        "tracks": [{"property": "x", "path": 4, "keys": [["soon", 1], [1, 2]]},
                                   {"property": "y", "keys": [[0, 1], [2, 3]]}]})"),
                                              "Bounce", "Clips/Bounce.json");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Bounce");
    EXPECT_EQ(clip->wrap, engine::anim::WrapMode::Once);
    ASSERT_EQ(clip->tracks.size(), 1u) << "the track with a bad key is skipped";
    // The length is unusable, so it comes from the last key of the track that is left, at 2.
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    // Five faults, five lines: name, wrap, length, the first track's path and its key at "soon".
    EXPECT_EQ(capture.Matching("Clips/Bounce.json").size(), 5u);
}

}  // namespace
