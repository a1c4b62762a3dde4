#include "platform/audio/silent_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/test_wav.hpp"

namespace engine::audio {
namespace {

class SilentBackendTest : public ::testing::Test {
protected:
    SilentBackendTest() {
        file = std::filesystem::temp_directory_path() / ("rw_silent_" + std::to_string(::getpid()) + ".wav");
        testing_support::WriteTestWav(file.string(), 0.5);
        std::string error;
        clip.name = "blip";
        clip.data = backend.Load(file.string(), clip.length, error);
    }
    ~SilentBackendTest() override { std::filesystem::remove(file); }

    std::filesystem::path file;
    SilentAudioBackend backend;
    AudioClip clip;
};

TEST_F(SilentBackendTest, AVoiceSoundsForItsClipsLengthOfUnpausedTime) {
    ASSERT_TRUE(clip.data);
    EXPECT_NEAR(clip.length, 0.5, 1e-9);
    const VoiceId once = backend.Play(clip, 1.0f, false, 10.0);
    const VoiceId looped = backend.Play(clip, 1.0f, true, 10.0);
    EXPECT_TRUE(backend.IsPlaying(once, 10.4));
    // Paused from 10.4 to 12.4: the clock of every voice stands still.
    backend.SetPaused(true, 10.4);
    const VoiceId startedPaused = backend.Play(clip, 1.0f, false, 11.0);
    EXPECT_TRUE(backend.IsPlaying(once, 12.0));
    backend.SetPaused(false, 12.4);
    EXPECT_TRUE(backend.IsPlaying(once, 12.45));
    EXPECT_FALSE(backend.IsPlaying(once, 12.55));
    // Its clock started at the resume.
    EXPECT_TRUE(backend.IsPlaying(startedPaused, 12.85));
    EXPECT_FALSE(backend.IsPlaying(startedPaused, 12.95));
    EXPECT_TRUE(backend.IsPlaying(looped, 100.0));
    backend.Stop(looped, 100.0);
    EXPECT_FALSE(backend.IsPlaying(looped, 100.0));
}

TEST_F(SilentBackendTest, ALongRunKeepsOnlyTheVoicesStillSounding) {
    // A coin sound every frame for ten minutes of 60 frames a second: 30 of them sound at once.
    for (int frame = 0; frame < 36000; ++frame) backend.Play(clip, 1.0f, false, frame / 60.0);
    EXPECT_LE(backend.voiceCount(), 128u);
}

// Whatever order voices are asked after in (a source asks oldest first, each a little after the
// one before), and whatever was stopped or swept out meanwhile, each answer is the voice's own.
TEST_F(SilentBackendTest, EveryVoiceIsAnsweredForItselfWhateverOrderTheyAreAskedIn) {
    ASSERT_TRUE(clip.data);
    // 200 voices, one every 0.01 s from 0: at 2.005 s the 0.5 s clip still sounds for those
    // started after 1.505 s. Every seventh is stopped; the plays past 64 sweep the ended ones.
    std::vector<VoiceId> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(backend.Play(clip, 1.0f, false, i * 0.01));
    for (size_t i = 0; i < ids.size(); i += 7) backend.Stop(ids[i], 1.0);
    const auto expected = [](size_t i) { return i % 7 != 0 && i > 150; };
    struct Order {
        const char* name;
        std::vector<size_t> indices;
    };
    std::vector<size_t> oldestFirst(ids.size()), newestFirst, everyThird, twiceEach;
    for (size_t i = 0; i < ids.size(); ++i) oldestFirst[i] = i;
    newestFirst.assign(oldestFirst.rbegin(), oldestFirst.rend());
    for (size_t start = 0; start < 3; ++start)
        for (size_t i = start; i < ids.size(); i += 3) everyThird.push_back(i);
    for (size_t i = 0; i < ids.size(); ++i) twiceEach.insert(twiceEach.end(), {i, i, ids.size() - 1 - i});
    const Order orders[] = {{"oldest first", oldestFirst},
                            {"newest first", newestFirst},
                            {"every third, three rounds", everyThird},
                            {"each twice and one from the far end", twiceEach}};
    for (const Order& order : orders)
        for (size_t i : order.indices)
            EXPECT_EQ(backend.IsPlaying(ids[i], 2.005), expected(i)) << order.name << ", voice " << i;
    // Voices it never started, asked between the others.
    for (VoiceId unknown : {VoiceId{0}, ids.back() + 1, ids.back() + 1000}) {
        EXPECT_FALSE(backend.IsPlaying(unknown, 2.005)) << unknown;
        EXPECT_TRUE(backend.IsPlaying(ids[199], 2.005));
    }
}

TEST_F(SilentBackendTest, AFileThatIsNotWhatItsNameSaysIsRefusedWithAReason) {
    const auto bad =
        std::filesystem::temp_directory_path() / ("rw_silent_bad_" + std::to_string(::getpid()) + ".ogg");
    { std::ofstream(bad) << "not a sound"; }
    double length = 1.0;
    std::string error;
    EXPECT_EQ(backend.Load(bad.string(), length, error), nullptr);
    EXPECT_EQ(error, "not an Ogg Vorbis file");
    EXPECT_EQ(backend.Play(AudioClip{}, 1.0f, false, 0.0), 0u);
    std::filesystem::remove(bad);
}

}  // namespace
}  // namespace engine::audio
