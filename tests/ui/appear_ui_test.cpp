/*
 * Drives AppearUi panels through showing and hiding and checks two separate states: the `appeared`
 * flag, which changes at once, and the object's active state, which may lag behind it. With a
 * disappear clip the object stays active until the clip has played; without one it goes
 * immediately. The last test puts Popup on top, both with an AppearUi beside it and without.
 */
#include "ui/appear_ui.hpp"

#include <gtest/gtest.h>

#include "platform/anim/clip_player.hpp"
#include "platform/ui/canvas.hpp"
#include "ui/hud_fixture.hpp"
#include "ui/popup.hpp"

namespace Tollerby::Ui {
namespace {

class AppearUiTest : public testing::HudTest {
protected:
    // A panel with the appear and disappear clips (0.25 s and 0.2 s long).
    AppearUi& Panel(bool withClips = true) {
        engine::SceneObject& o = AddUi("Panel");
        o.AddComponent<engine::ui::CanvasGroup>();
        auto& player = o.AddComponent<engine::anim::ClipPlayer>();
        // The player is added even when no clips are wanted, so those tests cover a player that
        // lacks the clip rather than a missing player.
        if (withClips) {
            EXPECT_TRUE(player.AddClip("Clips/UiAppear"));
            EXPECT_TRUE(player.AddClip("Clips/UiDisappear"));
        }
        auto& appear = o.AddComponent<AppearUi>();
        appear.anim.Reset(&player);
        return appear;
    }
};

TEST_F(AppearUiTest, AppearShowsAndDisappearHidesOnceTheClipHasPlayed) {
    AppearUi& panel = Panel();
    panel.SetVisibleImmediate(false);
    panel.Appear();
    EXPECT_TRUE(panel.sceneObject().activeSelf());
    EXPECT_TRUE(panel.appeared);
    EXPECT_TRUE(panel.anim->IsPlaying("UiAppear"));
    // 20 frames are about 0.33 s, enough for the 0.25 s appear clip to finish before hiding
    // starts.
    Frames(20);
    panel.Disappear();
    EXPECT_FALSE(panel.appeared);
    EXPECT_TRUE(panel.sceneObject().activeSelf()) << "still fading out";
    // 6 frames are 0.1 s, half of the clip; the 10 after them bring it to about 0.27 s, past its
    // 0.2 s end.
    Frames(6);
    EXPECT_TRUE(panel.sceneObject().activeSelf());
    Frames(10);
    EXPECT_FALSE(panel.sceneObject().activeSelf()) << "gone once the 0.2 s clip ended";
}

TEST_F(AppearUiTest, AppearingWhileTheDisappearClipPlaysCancelsTheDeactivation) {
    AppearUi& panel = Panel();
    panel.Appear();
    Frames(20);
    panel.Disappear();
    Frames(5);
    EXPECT_TRUE(panel.isDisappearing());
    panel.Appear();
    EXPECT_FALSE(panel.isDisappearing());
    // Far longer than what was left of the disappear clip, so a deactivation that was still
    // pending would have switched the object off by now.
    Frames(40);
    EXPECT_TRUE(panel.sceneObject().activeSelf());
    EXPECT_TRUE(panel.appeared);
}

TEST_F(AppearUiTest, WithoutADisappearClipTheObjectGoesAtOnce) {
    AppearUi& panel = Panel(/*withClips=*/false);
    panel.Appear();
    panel.Disappear();
    EXPECT_FALSE(panel.sceneObject().activeSelf());
}

TEST_F(AppearUiTest, SetVisibleActsOnlyOnAChange) {
    AppearUi& panel = Panel(/*withClips=*/false);
    panel.SetVisibleImmediate(true);  // shown without appearing
    panel.SetVisible(false);
    EXPECT_TRUE(panel.sceneObject().activeSelf()) << "never appeared, so nothing to hide";
    panel.SetVisible(true);
    EXPECT_TRUE(panel.appeared);
    panel.SetVisible(false);
    EXPECT_FALSE(panel.sceneObject().activeSelf());
}

TEST_F(AppearUiTest, DisappearOnAnInactiveObjectOnlyClearsTheFlag) {
    AppearUi& panel = Panel();
    panel.Appear();
    // The panel's own active flag stays set; it is inactive only through its parent. Disappear has
    // to notice that and start no sequence.
    panel.sceneObject().parent()->SetActive(false);
    panel.Disappear();
    EXPECT_FALSE(panel.appeared);
    EXPECT_EQ(panel.runningSequenceCount(), 0u);
}

TEST_F(AppearUiTest, AnObjectSwitchedOffWhileShownComesBackHidden) {
    AppearUi& panel = Panel(/*withClips=*/false);
    panel.Appear();
    // No frame runs during or after the two switches, so the hidden state checked below is reached
    // inside these SetActive calls.
    canvasObject->SetActive(false);
    canvasObject->SetActive(true);
    EXPECT_FALSE(panel.appeared);
    EXPECT_FALSE(panel.sceneObject().activeSelf());
}

TEST_F(AppearUiTest, APopupAnimatesThroughItsAppearUiOrElseSwitchesItsObject) {
    AppearUi& animated = Panel(/*withClips=*/false);
    auto& withAppear = animated.sceneObject().AddComponent<Popup>();
    auto& plain = AddUi("Plain").AddComponent<Popup>();
    // Starts switched off, so that Show has a visible effect on a popup with no AppearUi.
    plain.sceneObject().SetActive(false);
    withAppear.Show();
    plain.Show();
    EXPECT_TRUE(animated.appeared);
    EXPECT_TRUE(withAppear.isOpen());
    EXPECT_TRUE(plain.isOpen());
    withAppear.Hide();
    plain.Hide();
    EXPECT_FALSE(withAppear.isOpen());
    EXPECT_FALSE(plain.isOpen());
}

}  // namespace
}  // namespace Tollerby::Ui
