/*
 * Plays sounds through an AudioSource and checks what reaches the audio backend. The source asks
 * the world's audio service for a clip and a voice, and in most tests a recording backend notes
 * the plays, volumes and stops instead of sounding them. Time is the world's unscaled clock, which
 * moves only when a test runs frames, so the ends of clips fall at exact moments. The later tests
 * swap in the SDL mixer to cover its fallback drivers, and change backends while a preload may be
 * running.
 */
#include "platform/audio/audio_source.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/recording_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "support/test_wav.hpp"

namespace engine::audio {
namespace {

// A content folder with two short WAV clips of known length, made for the test.
class AudioTest : public ::testing::Test {
protected:
    static void WriteWav(const std::string& path, double seconds) {
        testing_support::WriteTestWav(path, seconds);
    }
    // The process id in the folder's name keeps test runs going on at the same time out of each
    // other's files.
    AudioTest() {
        dir = std::filesystem::temp_directory_path() / ("rw_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Sounds");
        WriteWav((dir / "Sounds" / "14 UI_Button.wav").string(), 0.5);
        WriteWav((dir / "Sounds" / "1 Train.wav").string(), 2.0);
        auto rec = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves rec empty. The audio service owns the backend from
        // then on, so a test that sets another backend must not use this pointer afterwards.
        recording = rec.get();
        world = std::make_unique<World>(World::Options{1, dir.string()});
        world->services().audio().SetBackend(std::move(rec));
        source = &world->CreateObject("Sound").AddComponent<AudioSource>();
    }
    ~AudioTest() override {
        // The world goes first, while its clip files still exist. Left to the member destructors,
        // it would end only after the folder was removed.
        world.reset();
        std::filesystem::remove_all(dir);
    }
    double Now() const { return world->time().unscaledTime; }
    Audio& audio() { return world->services().audio(); }
    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so a product a hair
    // under a whole number does not lose a frame: 0.25 s gives int(15.5), 15 frames.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world->Frame(1.0 / 60);
    }

    std::filesystem::path dir;
    RecordingAudioBackend* recording = nullptr;
    std::unique_ptr<World> world;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, AForgottenClipStaysWhileAOneShotOfItMayPlay) {
    // A weak pointer watches the clip without keeping it alive, so expired() tells whether the
    // cache or a voice still holds it.
    std::weak_ptr<const AudioClip> clip = audio().LoadClip(dir.string(), "14 UI_Button");
    source->PlayOneShot("14 UI_Button");
    audio().ForgetClip(dir.string(), "14 UI_Button");
    EXPECT_FALSE(clip.expired()) << "the voice may still read its data";
    source->Stop();
    EXPECT_TRUE(clip.expired());
    EXPECT_NE(audio().LoadClip(dir.string(), "14 UI_Button")->data, nullptr);  // read again
}

TEST_F(AudioTest, OneShotsOverlapOnTheSameSource) {
    source->volume = 0.8f;
    source->PlayOneShot("14 UI_Button");
    Run(0.25);
    // Starts at 0.25 s, halfway through the first shot's 0.5 s, so both sound at once.
    source->PlayOneShot("14 UI_Button", 0.5f);
    EXPECT_EQ(recording->PlayingCount(Now()), 2);
    const auto plays = recording->plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "14 UI_Button");
    EXPECT_NEAR(plays[1].time - plays[0].time, 0.25, 1e-6);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    // The shot's own scale times the source's volume: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
    Run(0.3);  // the first has ended, the second has not
    // It is now 0.55 s: the first shot ended at 0.5 s and the second lasts until 0.75 s.
    EXPECT_EQ(recording->PlayingCount(Now()), 1);
    EXPECT_TRUE(source->isPlayingAnything());
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip
}

TEST_F(AudioTest, MuteSilencesWhatPlaysWithoutStoppingIt) {
    source->clip = "1 Train";
    // The loop and a one-shot play together, so that mute is seen to reach both kinds of voice.
    source->loop = true;
    source->Play();
    source->PlayOneShot("14 UI_Button", 0.5f);
    source->mute = true;
    Run(0.1);  // a field written directly takes effect within a frame
    EXPECT_TRUE(source->isPlaying());
    const auto plays = recording->plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(recording->VolumeOf(plays[0].voice), 0.0f);
    EXPECT_FLOAT_EQ(recording->VolumeOf(plays[1].voice), 0.0f);
    source->SetMute(false);
    // No frame runs between SetMute and this check: unlike the bare field, the setter acts at
    // once. Each voice gets back its own volume, 1.0 for the clip and 0.5 for the scaled shot.
    EXPECT_FLOAT_EQ(recording->VolumeOf(plays[0].voice), 1.0f);
    EXPECT_FLOAT_EQ(recording->VolumeOf(plays[1].voice), 0.5f);
    // A muted source starts new sounds silently.
    source->SetMute(true);
    source->PlayOneShot("14 UI_Button");
    EXPECT_FLOAT_EQ(recording->plays().back().volume, 0.0f);
    source->Stop();
    // Stop ends the one-shots as well as the source's own clip.
    EXPECT_EQ(recording->PlayingCount(Now()), 0);
}

TEST_F(AudioTest, GlobalPauseHoldsEveryVoice) {
    source->PlayOneShot("14 UI_Button");
    Run(0.25);
    audio().SetPaused(true, Now());
    Run(1.0);  // paused time does not count
    // The world's clock went on to 1.25 s, well past the clip's 0.5 s, yet the voice still counts
    // as playing with 0.25 s left.
    EXPECT_EQ(recording->PlayingCount(Now()), 1);
    source->PlayOneShot("14 UI_Button");  // waits for the resume
    audio().SetPaused(false, Now());
    Run(0.3);
    // The one left is the shot asked for during the pause: its 0.5 s began at the resume, so 0.2 s
    // remain. The next 0.25 s end it.
    EXPECT_EQ(recording->PlayingCount(Now()), 1);  // the first ended 0.25 s after the resume
    Run(0.25);
    EXPECT_EQ(recording->PlayingCount(Now()), 0);
    EXPECT_TRUE(audio().paused() == false);
}

TEST_F(AudioTest, AMissingSoundIsReportedOnceAndStaysSilent) {
    log::Capture capture;
    source->clip = "99 Nothing";
    source->Play();
    source->Play();
    source->PlayOneShot("99 Nothing");
    // Three attempts, by Play and by PlayOneShot, share one report.
    EXPECT_EQ(capture.Matching("99 Nothing").size(), 1u);
    EXPECT_TRUE(recording->plays().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisablingASourceStopsIt) {
    source->clip = "1 Train";
    source->Play();
    source->SetEnabled(false);
    EXPECT_EQ(recording->PlayingCount(Now()), 0);
    EXPECT_EQ(recording->events().back().kind, RecordingAudioBackend::Event::Kind::Stop);
}

TEST_F(AudioTest, TheMixerFallsBackToTheDummyDriverWhenNoDeviceOpens) {
    // A driver that does not exist stands for a machine without a sound card.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // A copy, because setenv may change or move the text getenv pointed to. The old pointer serves
    // afterwards only to tell a variable that was unset from one that was empty.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    log::Capture capture;
    auto mixer = std::make_unique<SdlMixerBackend>();
    // Put back as soon as the mixer is built, since the environment belongs to the whole process
    // and later tests read it too.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(mixer->isOpen());
    EXPECT_STREQ(mixer->driver(), "dummy");
    EXPECT_EQ(capture.Matching("dummy").size(), 1u);
    SdlMixerBackend* m = mixer.get();
    audio().SetBackend(std::move(mixer));
    source->clip = "1 Train";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(audio().LoadClip(dir.string(), "1 Train")->length, 1.9);
    source->Stop();
    EXPECT_FALSE(m->IsPlaying(1, 0.0));
}

TEST_F(AudioTest, APreloadedClipIsTheOneLoadClipGivesAndItsFaultsAreNamedThere) {
    {
        // The inner scope closes the stream, so the bytes are on disk before a preload opens the
        // file.
        std::ofstream bad(dir / "Sounds" / "bad.wav", std::ios::binary);
        bad << "not a sound";
    }
    log::Capture capture;
    // The repeated name asks for a clip whose first preload may still be running.
    for (const char* name : {"1 Train", "1 Train", "bad", "99 Nothing"})
        audio().PreloadClip(dir.string(), name);
    EXPECT_TRUE(capture.lines().empty()) << "a preload says nothing; the load that needs the clip does";
    const auto train = audio().LoadClip(dir.string(), "1 Train");
    ASSERT_NE(train->data, nullptr);
    EXPECT_NEAR(train->length, 2.0, 1e-6);
    // Equal pointers: the second load gives the same clip object, not a second decoding.
    EXPECT_EQ(audio().LoadClip(dir.string(), "1 Train"), train);
    audio().PreloadClip(dir.string(), "1 Train");  // loaded already: nothing to do
    // A failed load still returns a clip, one with null data, so callers test data and not the
    // pointer.
    EXPECT_EQ(audio().LoadClip(dir.string(), "bad")->data, nullptr);
    EXPECT_EQ(audio().LoadClip(dir.string(), "99 Nothing")->data, nullptr);
    EXPECT_EQ(capture.Matching("bad.wav cannot be read").size(), 1u);
    EXPECT_EQ(capture.Matching("'99 Nothing' not found").size(), 1u);
    // A backend change waits for a preload still decoding with the old backend.
    audio().PreloadClip(dir.string(), "14 UI_Button");
    audio().SetBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_NEAR(audio().LoadClip(dir.string(), "14 UI_Button")->length, 0.5, 1e-6);
}

TEST_F(AudioTest, WithoutAnyDriverTheGameSaysSoOnceAndKeepsTimingSounds) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    log::Capture capture;
    // The argument replaces the fallback driver, so both attempts fail and UseDevice puts a
    // recording backend in the mixer's place.
    audio().UseDevice(std::make_unique<SdlMixerBackend>("no_such_fallback_either"));
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(audio().Backend().name(), "recording");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find("no sound device could be opened"), std::string::npos);
    source->clip = "1 Train";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 126 frames, just past the 2 s clip: without a device, sounds still end on the game's clock.
    Run(2.1);
    EXPECT_FALSE(source->isPlaying());
    // The fallback driver is not left forced on whoever opens the mixer next.
    auto mixer = std::make_unique<SdlMixerBackend>();
    EXPECT_TRUE(mixer->isOpen());
}

}  // namespace
}  // namespace engine::audio
