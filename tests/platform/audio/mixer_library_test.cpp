#include "platform/audio/mixer_library.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/audio/silent_backend.hpp"
#include "platform/content/resources.hpp"

namespace engine::audio {
namespace {

void Fail(const char* why) {
    std::fputs(why, stderr);
    std::exit(1);
}

// In a process of its own: the "threadsafe" style starts the test binary again for this case
// alone, so a mixer opened by other cases of the same run does not count.
TEST(MixerLibraryDeathTest, SilentPlayOpensNothingAndTheFirstMixerOpensIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            {
                // A headless run's audio: clips are loaded and played on the game's clock only.
                Audio audio;
                audio.SetBackend(std::make_unique<SilentAudioBackend>());
                const auto clip = audio.LoadClip(DefaultContentDir(), "coin1");
                if (!clip || clip->length <= 0.0) Fail("the clip has no length");
                audio.Backend().Play(*clip, 1.0f, false, 0.0);
            }
            if (MixerLibrary::IsOpen()) Fail("opened by silent play");
            SdlMixerBackend mixer;
            if (!mixer.isOpen()) Fail("the mixer did not open");
            if (!MixerLibrary::IsOpen() || MixerLibrary::Get() != MixerLibrary::Get()) Fail("not one copy");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine::audio
