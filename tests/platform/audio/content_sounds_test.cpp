// The shipped sounds: every clip content/Sounds/sounds.json lists is there, has the length the
// generator wrote, and decodes through SDL_mixer to a sound that is not silent.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/content/json.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

struct ShippedClip {
    std::string name;
    double seconds;
    double peakDb;
};

std::vector<ShippedClip> Manifest() {
    std::ifstream in(fs::path(DefaultContentDir()) / "Sounds" / "sounds.json");
    std::vector<ShippedClip> clips;
    if (!in) return clips;
    const Json manifest = Json::parse(in, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("clips")) return clips;
    for (const Json& e : manifest["clips"])
        clips.push_back(
            {e["name"].get<std::string>(), e["seconds"].get<double>(), e["peakDb"].get<double>()});
    return clips;
}

class ContentSounds : public ::testing::Test {
protected:
    Audio audio;
    std::vector<ShippedClip> clips = Manifest();
};

TEST_F(ContentSounds, TheManifestListsTheEffectsCoinsAndSixMusicLoops) {
    ASSERT_GE(clips.size(), 30u);
    int coins = 0, loops = 0;
    for (const ShippedClip& c : clips) {
        coins += c.name.starts_with("coin");
        if (c.name.starts_with("loop_")) {
            ++loops;
            EXPECT_GE(c.seconds, 30.0) << c.name;
            EXPECT_LE(c.seconds, 90.0) << c.name;
        }
        EXPECT_LE(c.peakDb, -1.0) << c.name;
    }
    EXPECT_GE(coins, 4);
    EXPECT_EQ(loops, 6);
}

// The recording backend reads lengths from the files' headers (WAV and Ogg Vorbis alike).
TEST_F(ContentSounds, EveryClipLoadsWithItsLengthWithoutASoundDevice) {
    audio.SetBackend(std::make_unique<RecordingAudioBackend>());
    log::Capture capture;
    for (const ShippedClip& c : clips) {
        const auto clip = audio.LoadClip(DefaultContentDir(), c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->data, nullptr) << c.name;
        EXPECT_NEAR(clip->length, c.seconds, 1e-3) << c.name;
    }
    EXPECT_EQ(capture.CountErrors(), 0u);
}

TEST_F(ContentSounds, EveryClipDecodesThroughTheMixerToASoundOfItsLength) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "dummy") setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto owned = std::make_unique<SdlMixerBackend>();
    SdlMixerBackend* mixer = owned.get();
    ASSERT_TRUE(mixer->isOpen());
    audio.SetBackend(std::move(owned));
    log::Capture capture;
    // The music as the game loads it, decoded on a worker thread; the effects on this one.
    for (const ShippedClip& c : clips)
        if (c.name.starts_with("loop_")) audio.PreloadClip(DefaultContentDir(), c.name);
    for (const ShippedClip& c : clips) {
        SCOPED_TRACE(c.name);
        const auto clip = audio.LoadClip(DefaultContentDir(), c.name);
        ASSERT_NE(clip->data, nullptr);
        EXPECT_NEAR(clip->length, c.seconds, 0.005);
        // The file's peak, give or take the encoder's rounding and the mixer's conversion.
        const double peakDb = 20.0 * std::log10(std::max(1e-6f, mixer->PeakOf(*clip)));
        EXPECT_NEAR(peakDb, c.peakDb, 1.0);
    }
    EXPECT_EQ(capture.CountErrors(), 0u);
}

TEST_F(ContentSounds, TheGeneratorAgreesWithTheShippedClips) {
    const fs::path root = fs::path(DefaultContentDir()).parent_path();
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string command = "python3 \"" + (root / "tools" / "gen_sounds.py").string() + "\" --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace engine::audio
