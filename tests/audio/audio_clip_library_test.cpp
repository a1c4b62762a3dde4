/*
 * Checks the sound library by recording what it plays instead of sounding it. A fixture test runs
 * in a world over a folder of short generated clips, adds a library with MakeLibrary, steps time
 * in frames of 1/60 s and then reads the recording backend and the library's sources. `recording`
 * points into the current world's audio, so it has to be set again whenever the world or its
 * backend is replaced. The last three tests leave the fixture and use the shipped content, two of
 * them with the whole game booted.
 */
#include "audio/audio_clip_library.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "audio/button_sound_component.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/autoplay.hpp"
#include "game/game_components.hpp"
#include "game/game_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/json.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "support/test_wav.hpp"

namespace Common {
namespace {

using engine::audio::RecordingAudioBackend;
using SFX = AudioClipLibrary::SFXType;
using Bgm = AudioClipLibrary::BgmType;
using Kind = RecordingAudioBackend::Event::Kind;

// One frame in seconds. The frame counts below follow from it: 60 frames are one second, and the 2
// s train fade is 120 frames.
constexpr double kFrame = 1.0 / 60;

// The same count as the fixture's PlaysOf, for tests that bring their own world and recording.
// Each comparison adds 0 or 1.
int PlaysOfIn(const RecordingAudioBackend& recording, const std::string& clip) {
    int n = 0;
    for (const auto& e : recording.plays()) n += e.clip == clip;
    return n;
}

// Every clip length differs, so a returned length says which clip played.
const std::map<std::string, double> kClipLengths = {
    {"1 Train", 2.0},
    {"1 Train Alt", 3.0},
    {"2 TrainStop", 0.9},
    {"3 StageClear", 0.7},
    {"4 TapAction", 0.1},
    {"12 Supporter-RobotDog1", 0.21},
    {"12 Supporter-RobotDog4", 0.22},
    {"13 Supporter-Drone1", 0.31},
    {"13 Supporter-Drone4", 0.32},
    {"14 UI_Button", 0.05},
    {"coin1", 0.11},
    {"coin2", 0.12},
    {"loop_normal", 4.0},
    {"loop_grass", 5.0},
    {"loop_tundra", 6.0},
};

// A content folder of short clips, the recording backend, fresh preferences and no saved game;
// the library is made by each test, with the banks below unless the test changes them.
class AudioClipLibraryTest : public ::testing::Test {
protected:
    // The clips are written before the first world is made. The preferences are made once here and
    // not in NewWorld, so they carry over from world to world within a test.
    AudioClipLibraryTest() {
        dir = std::filesystem::temp_directory_path() / ("rw_sound_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Sounds");
        for (const auto& [name, seconds] : kClipLengths)
            testing_support::WriteTestWav((dir / "Sounds" / (name + ".wav")).string(), seconds);
        prefs = std::make_shared<engine::MemoryPreferenceStore>();
        NewWorld();
    }
    ~AudioClipLibraryTest() override {
        // The world goes first, so nothing is still using the clips when their folder is removed.
        world.reset();
        std::filesystem::remove_all(dir);
    }

    // A fresh world over the test's preferences, playing into a new recording.
    void NewWorld() {
        // The old world is gone before the next is made, so its library no longer stands as the
        // instance. `recording` dangles from here until it is set again below.
        world.reset();
        world = std::make_unique<engine::World>(engine::World::Options{7, dir.string()});
        auto rec = std::make_unique<RecordingAudioBackend>();
        // The plain pointer is taken before ownership passes to the audio service. It holds until
        // that backend is replaced or the world goes.
        recording = rec.get();
        audio().SetBackend(std::move(rec));
        world->services().SetPreferences(prefs);
    }
    engine::audio::Audio& audio() { return world->services().audio(); }

    // A library with the authored banks of the game's own (smaller) kind, created in one step.
    AudioClipLibrary& MakeLibrary(float coinRate = 1.0f, const char* name = "Sound") {
        // Built detached so that the banks are filled in before Attach brings the library to life.
        // The music starts at that moment, without a frame being run, so names set later would
        // come too late for it.
        auto object = world->CreateDetached(name);
        auto& lib = object->AddComponent<AudioClipLibrary>();
        lib.bgm = "loop_normal";
        lib.coinSamplingRate = coinRate;
        lib.coins = {"coin1", "coin2"};
        // "loop_redrock" and "16 Unlock" are in no bank; the tests of missing clips rely on that.
        lib.clips = {"2 TrainStop", "3 StageClear", "14 UI_Button",
                     "loop_normal", "loop_grass",   "loop_tundra"};
        lib.clipsSmall = {"4 TapAction", "12 Supporter-RobotDog1", "12 Supporter-RobotDog4",
                          "13 Supporter-Drone1", "13 Supporter-Drone4"};
        lib.clipsLoopFade = {"1 Train"};
        // Indexed by biome: 0 gives Grass, 1 gives Tundra, and any number outside the list is
        // expected to give Normal.
        lib.biomeBgm = {Bgm::Grass, Bgm::Tundra};
        world->Attach(std::move(object), nullptr);
        return lib;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kFrame);
    }
    // The clock on which the recording is asked whether a voice is still sounding.
    double Now() const { return world->time().unscaledTime; }
    int PlaysOf(const std::string& clip) const {
        int n = 0;
        for (const auto& e : recording->plays()) n += e.clip == clip;
        return n;
    }
    // The voice the recording gave the latest play of `clip` (0 when it never played).
    engine::audio::VoiceId VoiceOf(const std::string& clip) const {
        // The loop does not stop at the first match, so a later play of the same clip replaces an
        // earlier one.
        engine::audio::VoiceId id = 0;
        for (const auto& e : recording->plays())
            if (e.clip == clip) id = e.voice;
        return id;
    }

    std::filesystem::path dir;
    // Not owned: the backend belongs to the world's audio service.
    RecordingAudioBackend* recording = nullptr;
    std::shared_ptr<engine::MemoryPreferenceStore> prefs;
    std::unique_ptr<engine::World> world;
};

TEST_F(AudioClipLibraryTest, CreationSetsUpTheFourSourcesAndStartsTheMusic) {
    AudioClipLibrary& lib = MakeLibrary();
    EXPECT_EQ(AudioClipLibrary::Instance(), &lib);
    ASSERT_NE(lib.source(), nullptr);
    EXPECT_FLOAT_EQ(lib.source()->volume, 1.0f);
    // The volumes checked here differ from source to source, and TheBankDecidesTheSource uses that
    // to tell which one played a clip.
    EXPECT_FLOAT_EQ(lib.sourceSmall()->volume, 0.3f);
    EXPECT_TRUE(lib.sourceBgm()->loop);
    EXPECT_FLOAT_EQ(lib.sourceBgm()->volume, 0.75f);
    EXPECT_TRUE(lib.sourceTrain()->loop);
    EXPECT_FLOAT_EQ(lib.sourceTrain()->volume, 0.0f);
    EXPECT_EQ(lib.sfxDic.size(), 20u);
    EXPECT_EQ(lib.sfxDic.at(SFX::Support_dog2), "12 Supporter-RobotDog4");
    EXPECT_EQ(lib.bgmDic.at(Bgm::Redrock), "loop_redrock");
    const auto plays = recording->plays();
    // Exactly one play: the train source is set up and looping, but silent and not started.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "loop_normal");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.75f);
}

TEST_F(AudioClipLibraryTest, OneLibraryPerRunKeptAcrossSceneLoadsASecondCopyRemovesItself) {
    engine::Scene& loader = world->CreateScene("Loader");
    world->SetActiveScene(loader);
    AudioClipLibrary& first = MakeLibrary();
    // A Ref, since the second library is about to be destroyed: it empties then, where a plain
    // reference would dangle.
    engine::Ref<AudioClipLibrary> second = &MakeLibrary(1.0f, "Sound (copy)");
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioClipLibrary::Instance(), &first);
    EXPECT_EQ(PlaysOf("loop_normal"), 1);  // the copy never started its music
    // The scene it was made in goes away; the library and its music stay.
    world->SetActiveScene(world->CreateScene("Game"));
    world->UnloadScene(loader);
    Frames(2);
    EXPECT_EQ(world->FindScene("Loader"), nullptr);
    ASSERT_EQ(AudioClipLibrary::Instance(), &first);
    EXPECT_TRUE(first.sourceBgm()->isPlaying());
    // Destroying the one library must also empty Instance(), or the next library would take itself
    // for a second copy.
    world->Destroy(&first.sceneObject());
    Frames(1);
    EXPECT_EQ(AudioClipLibrary::Instance(), nullptr);
}

// The throttle: one clip name at most once per 20 frames; names do not throttle each other;
// a name never played counts as played at frame 0.
TEST_F(AudioClipLibraryTest, ThrottlePerNameAcrossNamesAndInTheFirstFrames) {
    // A start at frame 30 is past the first 20 frames, so those cases test only the gap between
    // plays. From there a wait of 19 lands on frame 49 and is silent, and one of 20 lands on frame
    // 50 and sounds.
    const struct {
        const char* what;
        int startFrame;                          // frames run before the first play
        std::vector<std::pair<int, SFX>> plays;  // frames to wait, then the effect
        std::vector<bool> sounded;
    } cases[] = {
        {"same name within 20 frames", 30, {{0, SFX::StageClear}, {19, SFX::StageClear}}, {true, false}},
        {"same name after 20 frames", 30, {{0, SFX::StageClear}, {20, SFX::StageClear}}, {true, true}},
        {"different names",
         30,
         {{0, SFX::StageClear}, {0, SFX::TrainStop}, {1, SFX::StageClear}},
         {true, true, false}},
        {"frame 19 of the run", 19, {{0, SFX::StageClear}}, {false}},
        {"frame 20 of the run", 20, {{0, SFX::StageClear}}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world starts the frame count at 0 again, which the cases for frames 19 and 20
        // need.
        NewWorld();
        AudioClipLibrary& lib = MakeLibrary();
        Frames(c.startFrame);
        for (size_t i = 0; i < c.plays.size(); ++i) {
            Frames(c.plays[i].first);
            const float length = lib.PlaySFX(c.plays[i].second, true);
            // A play that was throttled has no length to return, so the length alone says whether
            // it sounded.
            EXPECT_EQ(length > 0.0f, bool(c.sounded[i]))
                << "play " << i << " at frame " << world->time().frameCount;
        }
    }
}

TEST_F(AudioClipLibraryTest, UnthrottledPlaysAllSoundAndOverlap) {
    AudioClipLibrary& lib = MakeLibrary();
    Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(lib.PlaySFX(SFX::Tap, false), 0.1f);
    EXPECT_EQ(PlaysOf("4 TapAction"), 3);
    // No frame passes after the taps and each lasts 0.1 s, so all three are still sounding beside
    // the music.
    EXPECT_EQ(recording->PlayingCount(Now()), 4);  // three taps and the music
}

TEST_F(AudioClipLibraryTest, TheBankDecidesTheSource) {
    AudioClipLibrary& lib = MakeLibrary();
    // Moved off its usual 1 so that the volume recorded must be the source's current one, not a
    // fixed value.
    lib.source()->volume = 0.5f;
    Frames(1);
    lib.PlaySFX(SFX::StageClear, false);
    lib.PlaySFX(SFX::Tap, false);
    lib.Play("1 Train", false);
    const auto plays = recording->plays();
    // The first of the four is the music from creation, so the effects begin at index 1.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);  // clips: source
    EXPECT_FLOAT_EQ(plays[2].volume, 0.3f);  // clipsSmall: sourceSmall
    EXPECT_FLOAT_EQ(plays[3].volume, 0.0f);  // clipsLoopFade: the silent train source
}

TEST_F(AudioClipLibraryTest, CoinSamplingRateZeroNeverOneAlwaysAndBetweenAsOften) {
    const struct {
        float rate;
        // At a rate of 0.25 about 250 of 1000 coins sound, give or take 14; the limits of 200 and
        // 300 leave more than three times that spread. If the library draws its random numbers in
        // another order the counts change, but should stay inside.
        int minPlays, maxPlays;  // of 1000 coins, fixed seed
    } cases[] = {{0.0f, 0, 0}, {1.0f, 1000, 1000}, {0.25f, 200, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        NewWorld();
        AudioClipLibrary& lib = MakeLibrary(c.rate);
        int sounded = 0;
        for (int i = 0; i < 1000; ++i) {
            const float length = lib.PlaySFX(SFX::Coin, true);  // the throttle flag is ignored
            if (length > 0.0f) {
                ++sounded;
                EXPECT_TRUE(length == 0.11f || length == 0.12f) << length;
            }
        }
        EXPECT_GE(sounded, c.minPlays);
        EXPECT_LE(sounded, c.maxPlays);
        EXPECT_EQ(PlaysOf("coin1") + PlaysOf("coin2"), sounded);
        if (c.rate == 1.0f) {
            // With both clips equally likely each comes to about 500 of 1000, so above 400 for
            // both shows that neither is favoured.
            EXPECT_GT(PlaysOf("coin1"), 400);
            EXPECT_GT(PlaysOf("coin2"), 400);
        }
        // The sound must be recorded under the names in the coins bank, never under this one.
        EXPECT_EQ(PlaysOf("5 CoinSFX"), 0);
    }
}

// The library keeps its coin clips between coins; it loads one again where the clip cache
// would: after the cache let it go, under a new backend, or when the bank names another clip.
TEST_F(AudioClipLibraryTest, ACoinClipIsLoadedAgainOnceLetGoOrRenamed) {
    enum class Change { Nothing, ForgetClip, NewBackend, RenameInBank };
    const struct {
        Change change;
        float lengthAfter;
    } cases[] = {
        {Change::Nothing, 0.11f},  // the clip loaded first
        {Change::ForgetClip, 0.3f},
        {Change::NewBackend, 0.3f},
        {Change::RenameInBank, 0.12f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change));
        // Puts the first length back, since the case before left a file of 0.3 s.
        testing_support::WriteTestWav((dir / "Sounds" / "coin1.wav").string(), 0.11);
        NewWorld();
        AudioClipLibrary& lib = MakeLibrary();
        lib.coins = {"coin1"};
        EXPECT_FLOAT_EQ(lib.PlaySFX(SFX::Coin, false), 0.11f);
        // The file now says otherwise: only a clip loaded afresh reads it.
        testing_support::WriteTestWav((dir / "Sounds" / "coin1.wav").string(), 0.3);
        switch (c.change) {
            case Change::Nothing:
                break;
            case Change::ForgetClip:
                // The cache lets the clip go, so the library must not go on using the copy it
                // kept.
                audio().ForgetClip(dir.string(), "coin1");
                break;
            case Change::NewBackend: {
                auto rec = std::make_unique<RecordingAudioBackend>();
                // The old backend is destroyed by the change, so the pointer moves to the new one
                // before anything reads it.
                recording = rec.get();
                audio().SetBackend(std::move(rec));
                break;
            }
            case Change::RenameInBank:
                // Here the name decides: coin1's kept clip must not answer for coin2, whose length
                // is 0.12.
                lib.coins = {"coin2"};
                break;
        }
        // With nothing changed the answer stays 0.11 although the file now holds 0.3 s, which
        // shows that the kept clip was used.
        EXPECT_FLOAT_EQ(lib.PlaySFX(SFX::Coin, false), c.lengthAfter);
        ASSERT_FALSE(recording->plays().empty());
        EXPECT_EQ(recording->plays().back().clip, lib.coins[0]);
    }
}

TEST_F(AudioClipLibraryTest, DogAndDroneSoundOnceInThreeSplitEvenly) {
    AudioClipLibrary& lib = MakeLibrary();
    // Pointers to the two methods let one loop test both, each with its own pair of clips.
    const struct {
        float (AudioClipLibrary::*play)();
        const char* first;
        const char* second;
    } cases[] = {{&AudioClipLibrary::PlaySFXDog, "12 Supporter-RobotDog1", "12 Supporter-RobotDog4"},
                 {&AudioClipLibrary::PlaySFXDrone, "13 Supporter-Drone1", "13 Supporter-Drone4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::map<float, int> results;
        for (int i = 0; i < 3000; ++i) {
            Frames(20);  // past the throttle every time
            // Tallies by returned length. The lookups below work because a play gives back exactly
            // the float of the length in the table.
            ++results[(lib.*c.play)()];
        }
        const double lengthFirst = kClipLengths.at(c.first), lengthSecond = kClipLengths.at(c.second);
        // 3000 draws give 2000 silent ones, with a usual spread of about 26; 120 is more than four
        // times that.
        EXPECT_NEAR(results[1.0f], 2000, 120);  // four cases out of six: no sound, 1 back
        // One case out of six each: 500 with a spread of about 20, so 80 is nearly four times
        // that.
        EXPECT_NEAR(results[float(lengthFirst)], 500, 80);
        EXPECT_NEAR(results[float(lengthSecond)], 500, 80);
        // The recording must agree with the lengths returned, so no play is reported without a
        // sound or sounds without being reported.
        EXPECT_EQ(PlaysOf(c.first), results[float(lengthFirst)]);
        EXPECT_EQ(PlaysOf(c.second), results[float(lengthSecond)]);
    }
}

TEST_F(AudioClipLibraryTest, MissingMapEntryAndMissingClipSayWhatAndPlayNothing) {
    AudioClipLibrary& lib = MakeLibrary();
    // The two kinds of gap, one each: StageClear keeps its map entry but loses its clip in the
    // bank, and Tap keeps its clip but loses its map entry.
    lib.clips.erase(std::find(lib.clips.begin(), lib.clips.end(), "3 StageClear"));
    lib.sfxDic.erase(SFX::Tap);
    Frames(1);
    // Forgets the music's start, so the recording must still be empty at the end of the test.
    recording->Clear();
    engine::log::Capture capture;
    EXPECT_EQ(lib.PlaySFX(SFX::Tap, false), 0.0f);
    EXPECT_EQ(lib.PlaySFX(SFX::StageClear, false), 0.0f);
    EXPECT_EQ(lib.Play("no such clip", false), 0.0f);
    // In the map and the bank, but the file is not in the content folder.
    EXPECT_EQ(lib.PlaySFX(SFX::Unlock, false), 0.0f);
    lib.clips.push_back("16 Unlock");
    EXPECT_EQ(lib.PlaySFX(SFX::Unlock, false), 0.0f);
    EXPECT_EQ(lib.PlaySFX(SFX::Unlock, false), 0.0f);
    EXPECT_EQ(capture.Matching("Tap is not contains in SFXDic!").size(), 1u);
    EXPECT_EQ(capture.Matching("audioclip not found, name=3 StageClear").size(), 1u);
    EXPECT_EQ(capture.Matching("audioclip not found, name=no such clip").size(), 1u);
    // One line only, from the call before the name joined the bank; after that the message is
    // about the file instead.
    EXPECT_EQ(capture.Matching("audioclip not found, name=16 Unlock").size(), 1u);
    // The missing file is named once, however often it is asked for.
    const auto fileLines = capture.Matching("16 Unlock.wav");
    ASSERT_EQ(fileLines.size(), 1u);
    EXPECT_NE(fileLines[0].find((dir / "Sounds" / "16 Unlock").string()), std::string::npos);
    // A number that is no effect at all is named by its number.
    EXPECT_EQ(lib.PlaySFX(SFX(42), false), 0.0f);
    EXPECT_EQ(capture.Matching("42 is not contains in SFXDic!").size(), 1u);
    // The train loop without its clip in the banks, then without its map entry: the fades say
    // so and leave the train source silent.
    lib.clipsLoopFade.clear();
    lib.PlayWithFade(SFX::Train);
    lib.StopWithFade(SFX::Train);
    // Two lines, one from the fade in and one from the fade out: both look the clip up for
    // themselves.
    EXPECT_EQ(capture.Matching("audioclip not found, name=1 Train").size(), 2u);
    lib.sfxDic.erase(SFX::Train);
    lib.PlayWithFade(SFX::Train);
    EXPECT_EQ(capture.Matching("Train is not contains in SFXDic!").size(), 1u);
    // Longer than the 2 s fade, so a fade started by mistake would have shown itself by now.
    Frames(130);
    EXPECT_FALSE(lib.sourceTrain()->isPlaying());
    EXPECT_TRUE(recording->plays().empty());
}

// The train loop's fades, frame by frame: 2 seconds up to 1, 2 seconds down to 0, then stopped.
TEST_F(AudioClipLibraryTest, TrainLoopFadesInAndOutFrameByFrame) {
    AudioClipLibrary& lib = MakeLibrary();
    Frames(1);
    lib.PlayWithFade(SFX::Train);
    const engine::audio::VoiceId voice = VoiceOf("1 Train");
    // VoiceOf gives 0 for a clip that never played, so this stops the test before a volume is
    // asked of no voice.
    ASSERT_NE(voice, 0u);
    EXPECT_FLOAT_EQ(recording->VolumeOf(voice), 0.0f);
    // The volume rises by 1/120 a frame: 0.25 at frame 30 and 1 at frame 120. The ten frames after
    // that show that it stays at 1.
    for (int k = 1; k <= 130; ++k) {
        Frames(1);
        EXPECT_NEAR(lib.sourceTrain()->volume, std::min(1.0, k / 120.0), 1e-4) << "frame " << k;
    }
    EXPECT_FLOAT_EQ(recording->VolumeOf(voice), 1.0f);
    lib.StopWithFade(SFX::Train);
    // Stops one frame short of the end: at frame 119 the volume is about 0.008 and the loop must
    // still be playing. The single frame after the loop brings 0 and the stop together.
    for (int k = 1; k < 120; ++k) {
        Frames(1);
        EXPECT_NEAR(lib.sourceTrain()->volume, 1.0 - k / 120.0, 1e-4) << "frame " << k;
        ASSERT_TRUE(lib.sourceTrain()->isPlaying()) << "frame " << k;
    }
    Frames(1);
    EXPECT_FLOAT_EQ(lib.sourceTrain()->volume, 0.0f);
    EXPECT_FALSE(lib.sourceTrain()->isPlaying());
}

TEST_F(AudioClipLibraryTest, AFadeInAfterAFadeOutKeepsTheLoopPlaying) {
    AudioClipLibrary& lib = MakeLibrary();
    Frames(1);
    lib.PlayWithFade(SFX::Train);
    // Past the end of the fade in, so the way down starts from the full volume of 1.
    Frames(150);
    lib.StopWithFade(SFX::Train);
    Frames(60);  // halfway down
    EXPECT_NEAR(lib.sourceTrain()->volume, 0.5f, 1e-3);
    lib.PlayWithFade(SFX::Train);
    for (int k = 1; k <= 180; ++k) {
        Frames(1);
        // The second fade in starts at the 0.5 it finds and still takes the full 2 s: 0.75 after
        // 60 frames and 1 after 120. Starting again from 0 would be heard as a drop.
        EXPECT_NEAR(lib.sourceTrain()->volume, std::min(1.0, 0.5 + 0.5 * k / 120.0), 1e-3) << "frame " << k;
    }
    EXPECT_TRUE(lib.sourceTrain()->isPlaying());
    // A second play would mean that the loop had been restarted from its beginning.
    EXPECT_EQ(PlaysOf("1 Train"), 1);  // the same voice all along
}

TEST_F(AudioClipLibraryTest, StopWithFadeLeavesAnotherClipOnTheTrainSourceAlone) {
    AudioClipLibrary& lib = MakeLibrary();
    lib.clipsLoopFade.push_back("1 Train Alt");
    // The train effect is pointed at another clip for the start and back again before the stop.
    // The stop then looks for "1 Train", finds something else on the source and has to leave it
    // alone.
    lib.sfxDic[SFX::Train] = "1 Train Alt";
    Frames(1);
    lib.PlayWithFade(SFX::Train);
    Frames(130);
    lib.sfxDic[SFX::Train] = "1 Train";
    lib.StopWithFade(SFX::Train);
    // Well over the 2 s a fade would take, so an unwanted one would have ended in silence.
    Frames(200);
    EXPECT_EQ(lib.sourceTrain()->clip, "1 Train Alt");
    EXPECT_FLOAT_EQ(lib.sourceTrain()->volume, 1.0f);
    EXPECT_TRUE(lib.sourceTrain()->isPlaying());
}

TEST_F(AudioClipLibraryTest, MuteSilencesEffectsAndMusicButNotTheTrain) {
    AudioClipLibrary& lib = MakeLibrary();
    auto save = std::make_shared<Tollerby::SaveState>();
    // Set in the record before any frame runs, while SuccessLoad is still down, so the first check
    // sees a mute that must not count yet.
    save->MuteSound = true;
    Tollerby::SaveState::Transient(save);
    Frames(1);
    EXPECT_FALSE(lib.source()->mute) << "before the saved game has loaded, the setting is off";
    Tollerby::SaveState::SuccessLoad = true;
    lib.PlayWithFade(SFX::Train);
    // Long enough for the train's fade to finish, so that its voice is at exactly 1 below.
    Frames(130);
    EXPECT_TRUE(lib.source()->mute);
    EXPECT_TRUE(lib.sourceSmall()->mute);
    EXPECT_TRUE(lib.sourceBgm()->mute);
    EXPECT_FALSE(lib.sourceTrain()->mute);
    lib.PlaySFX(SFX::StageClear, false);
    // A muted effect still gets its voice in the recording, only at volume 0; muting does not skip
    // the play.
    EXPECT_FLOAT_EQ(recording->VolumeOf(VoiceOf("3 StageClear")), 0.0f);
    EXPECT_FLOAT_EQ(recording->VolumeOf(VoiceOf("loop_normal")), 0.0f);
    EXPECT_FLOAT_EQ(recording->VolumeOf(VoiceOf("1 Train")), 1.0f);
    save->MuteSound = false;
    Frames(1);  // followed within one frame
    EXPECT_FLOAT_EQ(recording->VolumeOf(VoiceOf("loop_normal")), 0.75f);
}

TEST_F(AudioClipLibraryTest, TheSoundMutePreferencePausesAllSoundOnlyWhenOne) {
    const struct {
        // Only the exact value 1 pauses, so 2 and -1 are there to catch a test for "not zero".
        int64_t stored;
        bool paused;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        NewWorld();
        // Written before the library is made, because it is read as the library comes to life: no
        // frame runs before the check.
        prefs->SetInt("SoundMute", c.stored);
        MakeLibrary();
        EXPECT_EQ(audio().paused(), c.paused);
    }
}

TEST_F(AudioClipLibraryTest, TheBiomeChangeCrossFadesTheMusicInOneSecondEachWay) {
    AudioClipLibrary& lib = MakeLibrary();
    // A weak pointer, so that the test can see the clip being let go without keeping it alive
    // itself.
    const std::weak_ptr<const engine::audio::AudioClip> loadingMusic = lib.sourceBgm()->currentClip();
    Frames(10);
    AudioClipLibrary::PlayBiomeBgm(1);  // Tundra
    // The request only sets what comes next; the library picks it up in its next frame and puts
    // NextBgmType back to None.
    Frames(1);
    EXPECT_EQ(lib.CurrentBgmType, Bgm::Tundra);
    EXPECT_EQ(AudioClipLibrary::NextBgmType, Bgm::None);
    const engine::audio::VoiceId before = VoiceOf("loop_normal");
    for (int k = 1; k < 60; ++k) {
        // The frame that picked the request up has not lowered the volume yet, so the first pass
        // still expects 0.75; at k = 31 it is down to 0.375.
        EXPECT_NEAR(lib.sourceBgm()->volume, 0.75 * (1.0 - (k - 1) / 60.0), 1e-3) << "frame " << k;
        Frames(1);
    }
    // The sixtieth frame of the fade: the old loop ends and the new one starts, still at the
    // bottom of its own fade.
    Frames(1);
    EXPECT_FALSE(recording->IsPlaying(before, Now()));
    const engine::audio::VoiceId after = VoiceOf("loop_tundra");
    ASSERT_NE(after, 0u);
    EXPECT_EQ(lib.sourceBgm()->clip, "loop_tundra");
    for (int k = 1; k <= 70; ++k) {
        Frames(1);
        // The way up mirrors the way down: 0.375 at frame 30 and 0.75 from frame 60 on.
        EXPECT_NEAR(lib.sourceBgm()->volume, 0.75 * std::min(1.0, k / 60.0), 1e-3) << "frame " << k;
    }
    EXPECT_TRUE(recording->IsPlaying(after, Now()));
    // The music left behind is no longer held; the one playing is.
    EXPECT_TRUE(loadingMusic.expired());
    // The cache hands back the very clip the source holds; a copy loaded afresh would be a
    // different pointer.
    EXPECT_EQ(audio().LoadClip(dir.string(), "loop_tundra"), lib.sourceBgm()->currentClip());
}

TEST_F(AudioClipLibraryTest, MusicRequestsAndTheirFaultsCases) {
    AudioClipLibrary& lib = MakeLibrary();
    Frames(1);
    engine::log::Capture capture;
    EXPECT_EQ(AudioClipLibrary::BgmOfBiome(0), Bgm::Grass);
    // Biomes past the end of the list, and negative ones, fall back to the normal music.
    EXPECT_EQ(AudioClipLibrary::BgmOfBiome(5), Bgm::Normal);
    EXPECT_EQ(AudioClipLibrary::BgmOfBiome(-1), Bgm::Normal);
    AudioClipLibrary::PlayBgm(Bgm::Redrock);  // no clip in the banks
    Frames(1);
    // The name is in the map but in no bank, so the request is reported and dropped, and the music
    // playing goes on.
    EXPECT_EQ(capture.Matching("BGM audioclip not found, name=loop_redrock").size(), 1u);
    EXPECT_EQ(lib.sourceBgm()->clip, "loop_normal");
    EXPECT_TRUE(lib.sourceBgm()->isPlaying());
    // A second change halfway through the first goes back up to the music's own level.
    AudioClipLibrary::PlayBgm(Bgm::Grass);
    // One frame to pick the request up, 60 down and 29 up again: the volume is then about 0.36. If
    // the next change took that for the music's own level, it would end there and not at 0.75.
    Frames(90);
    AudioClipLibrary::PlayBgm(Bgm::Tundra);
    Frames(300);
    EXPECT_EQ(lib.sourceBgm()->clip, "loop_tundra");
    EXPECT_FLOAT_EQ(lib.sourceBgm()->volume, 0.75f);
    // The music playing asked for again keeps playing without a fade.
    const size_t events = recording->events().size();
    AudioClipLibrary::PlayBgm(Bgm::Tundra);
    Frames(120);
    EXPECT_EQ(recording->events().size(), events);
}

// Each world runs its own game: music asked for in one never changes another's.
TEST_F(AudioClipLibraryTest, AMusicRequestStaysInTheWorldItWasMadeIn) {
    AudioClipLibrary& lib = MakeLibrary();
    Frames(1);
    {
        engine::World other(engine::World::Options{8, dir.string()});
        // The request is a static call with no world passed in, so it goes to whichever world is
        // current.
        other.MakeCurrent();
        AudioClipLibrary::PlayBgm(Bgm::Tundra);
        EXPECT_EQ(AudioClipLibrary::NextBgmType, Bgm::Tundra);
    }
    // The other world is destroyed by now, so the first one has to be made current again before
    // the static value is read.
    world->MakeCurrent();
    EXPECT_EQ(AudioClipLibrary::NextBgmType, Bgm::None);
    // Time enough for a whole cross-fade, had the request leaked over. The same wait after the
    // second request does change the music, which shows that it is long enough.
    Frames(150);
    EXPECT_EQ(lib.CurrentBgmType, Bgm::None);
    EXPECT_EQ(lib.sourceBgm()->clip, "loop_normal");
    AudioClipLibrary::PlayBgm(Bgm::Tundra);
    Frames(150);
    EXPECT_EQ(lib.sourceBgm()->clip, "loop_tundra");
}

TEST_F(AudioClipLibraryTest, ButtonSoundComponentAddsTheClickAndRemovesItself) {
    MakeLibrary();
    auto& buttonObject = world->CreateObject("Buy");
    auto& button = buttonObject.AddComponent<engine::ui::Button>();
    // A Ref, because the component removes itself from the button once it has added its click.
    engine::Ref<ButtonSoundComponent> sound = &buttonObject.AddComponent<ButtonSoundComponent>();
    auto& bare = world->CreateObject("Label");
    bare.AddComponent<ButtonSoundComponent>();
    engine::log::Capture capture;
    Frames(2);
    EXPECT_FALSE(sound);
    EXPECT_EQ(bare.GetComponent<ButtonSoundComponent>(), nullptr);
    // One line, from the object without a button; its component goes away all the same.
    EXPECT_EQ(capture.Matching("[ButtonSoundComponent] Oops!!! Can't find Button Component!").size(), 1u);
    button.onClick.Invoke();
    // No frame passes between the two presses, so a throttled click would sound only once.
    button.onClick.Invoke();  // never throttled
    EXPECT_EQ(PlaysOf("14 UI_Button"), 2);
}

// The game's own library (the base scene's authored banks): every effect and music it can be
// asked for is in a bank, and every bank entry is a shipped clip.
TEST(AudioClipLibraryContent, EveryNameItPlaysIsInItsBanksAndShipped) {
    // Opened before the world exists, so that an error logged at any step of the test is counted
    // at the end.
    engine::log::Capture capture;
    engine::World world;
    world.services().audio().SetBackend(std::make_unique<RecordingAudioBackend>());
    std::ifstream in(std::filesystem::path(engine::DefaultContentDir()) / "Scenes" / "GameWithLoad.json");
    const engine::Json scene = engine::Json::parse(in, nullptr, false);
    // Points into `scene`, so it is good only as long as that is.
    const engine::Json* authored = nullptr;
    for (const engine::Json& object : scene["objects"])
        if (object.contains("components"))
            for (const engine::Json& component : object["components"])
                if (component.value("type", "") == "AudioClipLibrary") authored = &component;
    ASSERT_NE(authored, nullptr);
    auto object = world.CreateDetached("AudioClipLibrary");
    auto& lib = object->AddComponent<AudioClipLibrary>();
    lib.bgm = (*authored)["bgm"];
    lib.coins = (*authored)["coins"];
    lib.clips = (*authored)["clips"];
    lib.clipsSmall = (*authored)["clipsSmall"];
    lib.clipsLoopFade = (*authored)["clipsLoopFade"];
    world.Attach(std::move(object), nullptr);
    EXPECT_GE(lib.coins.size(), 4u);
    for (int32_t i = 0; i < AudioClipLibrary::kSFXTypeCount; ++i) {
        // at() throws for an effect with no entry, so a new effect without a name fails here
        // instead of passing unnoticed.
        const std::string& name = lib.sfxDic.at(SFX(i));
        const auto& banks = {lib.clips, lib.clipsSmall, lib.clipsLoopFade};
        EXPECT_TRUE(std::any_of(banks.begin(), banks.end(), [&](const auto& bank) {
            // One copy in a bank, not just at least one: an effect listed twice in the same bank
            // does not pass on the strength of it.
            return std::ranges::count(bank, name) == 1;
        })) << name;
    }
    // Music has to be in `clips`; a name found only in one of the other banks is not enough.
    for (const auto& [type, name] : lib.bgmDic) EXPECT_EQ(std::ranges::count(lib.clips, name), 1) << name;
    for (const auto* bank : {&lib.coins, &lib.clips, &lib.clipsSmall, &lib.clipsLoopFade})
        for (const std::string& name : *bank)
            EXPECT_NE(world.services().audio().LoadClip(engine::DefaultContentDir(), name)->data, nullptr)
                << name;
    EXPECT_EQ(capture.CountErrors(), 0u);
    world.Destroy(&lib.sceneObject());
    world.Frame(kFrame);
}

// The game booted from its loader scene: the loading music plays first, and once the game has
// set the biome of the first station, that biome's music has cross-faded in.
TEST(AudioClipLibraryInTheGame, TheFirstBiomesMusicFollowsTheLoadingMusic) {
    {
        engine::World world(engine::World::Options{11, ""});
        auto owned = std::make_unique<RecordingAudioBackend>();
        // Taken before the backend is handed over, so the test can still read it; the world owns
        // it from the next line on.
        RecordingAudioBackend* rec = owned.get();
        world.services().audio().SetBackend(std::move(owned));
        Tollerby::RegisterGameComponents(world.services().components());
        ASSERT_NE(world.scenes().LoadScene("GameWithLoad", /*additive=*/false), nullptr);
        // Ten seconds of play, which must cover the scene loads, the first biome being set and the
        // two seconds of cross-fade.
        for (int i = 0; i < 600; ++i) world.Frame(kFrame);
        const AudioClipLibrary* lib = AudioClipLibrary::Instance();
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(lib->CurrentBgmType, Bgm::Grass);
        EXPECT_EQ(lib->sourceBgm()->clip, "loop_grass");
        EXPECT_FLOAT_EQ(lib->sourceBgm()->volume, 0.75f);
        EXPECT_TRUE(lib->sourceBgm()->isPlaying());
        std::vector<std::string> music;
        for (const auto& e : rec->plays())
            if (e.clip.starts_with("loop_")) music.push_back(e.clip);
        // The whole order of music starts: a loop started twice, or a third one in between, fails
        // here as well.
        EXPECT_EQ(music, (std::vector<std::string>{"loop_normal", "loop_grass"}));
    }
}

// A whole station played through from a saved game at the last station of the first biome: the
// finished station sounds once, and the next biome's music takes over as the train rides on.
TEST(AudioClipLibraryInTheGame, TheNextBiomesMusicFollowsTheStationFinished) {
    using Tollerby::game_test::kNow;
    {
        engine::log::SetConsoleOutput(false);
        engine::World world(engine::World::Options{11, ""});
        auto owned = std::make_unique<RecordingAudioBackend>();
        RecordingAudioBackend* rec = owned.get();
        world.services().audio().SetBackend(std::move(owned));
        Tollerby::RegisterGameComponents(world.services().components());
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        Tollerby::SaveState record;
        // Levels count from 0, so this is the fifth station, and finishing it leads into the next
        // biome.
        record.level = 4;
        record.idle.idleLastUpdated = int32_t(kNow - 60);
        // Stored under the game's own key and handed to the world before the scene loads, so the
        // boot finds it as an ordinary saved game.
        store->SetString(std::string(Tollerby::SaveState::SaveKey), record.ToStoredText());
        world.services().SetPreferences(store);
        world.SetClock(std::make_shared<Tollerby::game_test::FrameClock>(world));
        ASSERT_NE(world.scenes().LoadScene("GameWithLoad", /*additive=*/false), nullptr);
        auto& autoplay = world.CreateObject("Autoplay").AddComponent<Tollerby::Autoplay>();
        // Takes the autoplay's report lines and drops them.
        autoplay.report = [](const std::string&) {};
        int frames = 0;
        const auto runUntil = [&](auto done) {
            // One budget shared by all the waits: 60 * 60 * 3 = 10,800 frames, three minutes of
            // play. Time spent on an early wait is gone for the later ones.
            for (; frames < 60 * 60 * 3 && !done(); ++frames) world.Frame(kFrame);
            // Asks once more, so running out of frames comes back as false and fails the test
            // instead of looking like success.
            return done();
        };
        ASSERT_TRUE(runUntil([&] { return AudioClipLibrary::Instance() != nullptr; }));
        const AudioClipLibrary& lib = *AudioClipLibrary::Instance();
        ASSERT_TRUE(runUntil([&] { return lib.CurrentBgmType == Bgm::Grass; }));
        // Stops in the very frame the station counts as finished, which lets the checks below see
        // the music before the biome changes.
        ASSERT_TRUE(runUntil([&] { return autoplay.finishedStations == 1; }));
        EXPECT_EQ(PlaysOfIn(*rec, "3 StageClear"), 1);
        EXPECT_EQ(lib.CurrentBgmType, Bgm::Grass) << "the music changes with the biome, not before";
        ASSERT_TRUE(runUntil([&] { return lib.CurrentBgmType == Bgm::Tundra; }));
        for (int i = 0; i < 150; ++i) world.Frame(kFrame);  // the cross-fade, 1 s out and 1 s in
        EXPECT_EQ(lib.sourceBgm()->clip, "loop_tundra");
        EXPECT_FLOAT_EQ(lib.sourceBgm()->volume, 0.75f);
        std::vector<std::string> music;
        for (const auto& e : rec->plays())
            if (e.clip.starts_with("loop_")) music.push_back(e.clip);
        // Three starts in this order, so the old biome's loop was not started again while the
        // train rode on.
        EXPECT_EQ(music, (std::vector<std::string>{"loop_normal", "loop_grass", "loop_tundra"}));
    }
}

}  // namespace
}  // namespace Common
