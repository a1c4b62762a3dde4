/*
 * Opens the settings popup from its template and checks it against the saved record: the switches
 * take their first look from the record, a click writes back to it, and the audio sources follow.
 * Each switch has an On and an Off object of which one shows at a time, so the tests click
 * whichever is visible.
 */
#include "ui/setting_popup.hpp"

#include <gtest/gtest.h>

#include "audio/audio_clip_library.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/core/engine_services.hpp"
#include "popup_fixture.hpp"
#include "ui/interactable_buttons.hpp"

namespace Tollerby::Ui {
namespace {

class SettingPopupTest : public testing::PopupTest {
protected:
    void Open(int width = 1280, int height = 720) {
        engine::SceneObject* root = Load("Ui/SettingPopup", width, height);
        ASSERT_NE(root, nullptr);
        popup = root->GetComponent<SettingPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Show();
        Frames(30);
    }
    // False both for a path that is not found and for an object hidden by itself or by a parent.
    bool Shows(const std::string& path) const {
        const engine::SceneObject* o = ui.Find("Canvas/Settings/Panel/" + path);
        return o && o->activeInHierarchy();
    }

    SettingPopup* popup = nullptr;
};

TEST_F(SettingPopupTest, TheSwitchesStartFromTheSavedGameAndFlipItByEitherLook) {
    // Has to come before Open, since the switches read the record when the popup appears.
    SaveState::Instance().MuteVibrate = true;
    Open();
    EXPECT_TRUE(Shows("Sound/Switch/On"));
    EXPECT_FALSE(Shows("Sound/Switch/Off"));
    EXPECT_TRUE(Shows("Vibration/Switch/Off"));
    Snapshot("settings");

    ASSERT_TRUE(ui.Click("Canvas/Settings/Panel/Sound/Switch/On"));
    EXPECT_TRUE(SaveState::Instance().MuteSound);
    // The record changes with the click itself; the switch's look is checked a frame later.
    Frame();
    EXPECT_TRUE(Shows("Sound/Switch/Off"));
    EXPECT_FALSE(Shows("Sound/Switch/On"));
    ASSERT_TRUE(ui.Click("Canvas/Settings/Panel/Sound/Switch/Off"));
    EXPECT_FALSE(SaveState::Instance().MuteSound);

    ASSERT_TRUE(ui.Click("Canvas/Settings/Panel/Vibration/Switch/Off"));
    EXPECT_FALSE(SaveState::Instance().MuteVibrate);
    Frame();
    EXPECT_TRUE(Shows("Vibration/Switch/On"));
}

TEST_F(SettingPopupTest, TheCloseButtonHidesIt) {
    Open();
    ASSERT_TRUE(ui.Click("Canvas/Settings/Panel/Close"));
    Frames(30);
    EXPECT_FALSE(popup->isOpen());
}

TEST_F(SettingPopupTest, SoundSwitchedOffWhileOpenMutesEffectsAndMusicWithinAFrameButNotTheTrain) {
    // Installed before the library is created, so its sources play into a recorder.
    world.services().audio().SetBackend(std::make_unique<engine::audio::RecordingAudioBackend>());
    SaveState::SuccessLoad = true;
    Common::AudioClipLibrary& sound = world.CreateObject("Sound").AddComponent<Common::AudioClipLibrary>();
    Open();
    // Shows that the sound was on before the click, so the mute below comes from the switch.
    ASSERT_FALSE(sound.source()->mute);
    ASSERT_TRUE(ui.Click("Canvas/Settings/Panel/Sound/Switch/On"));
    Frame();
    EXPECT_TRUE(sound.source()->mute);
    EXPECT_TRUE(sound.sourceSmall()->mute);
    EXPECT_TRUE(sound.sourceBgm()->mute);
    EXPECT_FALSE(sound.sourceTrain()->mute);
}

TEST_F(SettingPopupTest, FitsAPortraitScreen) {
    // Turns the 1280 × 720 reference on its side. The centre of Close must stay left of the right
    // edge and that of ContactUs above the bottom, y counting upwards.
    Open(720, 1280);
    glm::vec2 close, contact;
    ASSERT_TRUE(ui.CenterOf("Canvas/Settings/Panel/Close", close));
    ASSERT_TRUE(ui.CenterOf("Canvas/Settings/Panel/ContactUs", contact));
    EXPECT_LT(close.x, 720);
    EXPECT_GT(contact.y, 0);
    Snapshot("settings");
}

}  // namespace
}  // namespace Tollerby::Ui
