// The shipped sounds: every clip name the sound library plays is in content/Sounds/ and loads.

#include <gtest/gtest.h>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::audio {
namespace {

TEST(ContentSounds, EveryLibraryClipExistsAndHasALength) {
    Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
    log::Capture capture;
    for (const char* name : {"1 Train",
                             "2 TrainStop",
                             "3 StageClear",
                             "4 TapAction",
                             "5 CoinSFX",
                             "6 CrystalSFX",
                             "7 SuperBuilder",
                             "8 UFO",
                             "9 SpeedBoost",
                             "10 IncomeBoost",
                             "11 Supporter-Megaphone1",
                             "12 Supporter-RobotDog1",
                             "12 Supporter-RobotDog4",
                             "13 Supporter-Drone1",
                             "13 Supporter-Drone4",
                             "14 UI_Button",
                             "15 UI_Button_Active",
                             "16 Unlock",
                             "17 QuestAppear",
                             "18 RVButtonAppear",
                             "coin1",
                             "coin2",
                             "coin3",
                             "loop_normal",
                             "loop_light",
                             "loop_castle",
                             "loop_grass",
                             "loop_tundra",
                             "loop_redrock"}) {
        const auto clip = Audio::LoadClip(DefaultContentDir(), name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->data, nullptr) << name;
        EXPECT_GT(clip->length, 0.03) << name;
    }
    EXPECT_EQ(capture.CountErrors(), 0u);
    Audio::SetBackend(nullptr);
}

}  // namespace
}  // namespace engine::audio
