// A tutorial popup cannot be closed before its reading time.

#include "ui/tutorial_popup.hpp"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class TutorialPopupTest : public engine::ui::testing::UiFixture {
protected:
    TutorialPopupTest() {
        engine::SceneObject& o = Add("Popup", {});
        closeLook = &Add("Close", {}, &o);
        popup = &o.AddComponent<TutorialPopup>();
        popup->forceTime = 1.0f;
        popup->forceIndicators.emplace_back(closeLook);
        // The popup starts closed, so each test opens it through Show.
        o.SetActive(false);
    }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, since the cast alone would
        // cut a product such as 47.999 down to 47.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Frame(1.0 / 60);
    }
    TutorialPopup* popup = nullptr;
    engine::SceneObject* closeLook = nullptr;
};

TEST_F(TutorialPopupTest, IgnoresHideUntilTheReadingTimeHasPassed) {
    popup->Show();
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    EXPECT_FALSE(closeLook->activeSelf());
    Run(0.5);
    popup->Hide();
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    // This makes 1.1 s in all since Show, past the 1 s set in forceTime.
    Run(0.6);
    EXPECT_TRUE(popup->closeable);
    EXPECT_TRUE(closeLook->activeSelf());
    popup->Hide();
    EXPECT_FALSE(popup->sceneObject().activeSelf());
}

TEST_F(TutorialPopupTest, ShowingItAgainStartsTheReadingTimeOver) {
    popup->Show();
    Run(0.8);
    popup->Show();
    // 1.6 s since the first Show but only 0.8 s since the second, so the popup would be closeable
    // here if Show kept the old count.
    Run(0.8);
    EXPECT_FALSE(popup->closeable);
    popup->Hide();
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    Run(0.3);
    EXPECT_TRUE(popup->closeable);
}

TEST_F(TutorialPopupTest, TheReadingTimeRunsWhileTheGameStandsStill) {
    // With the time scale at 0, a count of game time would never reach forceTime.
    world.time().timeScale = 0.0f;
    popup->Show();
    Run(1.1);
    EXPECT_TRUE(popup->closeable);
}

}  // namespace
}  // namespace Tollerby::Ui
