#include "platform/audio/silent_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
