/*
 * Checks the information popup, both shown directly and as the place where a mail or link that
 * cannot be opened is reported. The support mail call and the clicked hyperlink go to a recording
 * opener, whose result the tests choose and whose list they read. On failure the message reaches
 * the popup through the Game's UiManager, so the fixture has to wire that chain before a test
 * runs.
 */
#include "ui/info_popup.hpp"

#include <gtest/gtest.h>

#include "game/game.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "popup_fixture.hpp"
#include "ui/contact_us.hpp"
#include "ui/open_for_player.hpp"
#include "ui/open_hyperlinks.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {
namespace {

// The information popup in a HUD of its own, and the recording opener of the tests.
class InfoPopupTest : public testing::PopupTest {
protected:
    // The base SetUp comes first because opener() and Load work on its world. The opener's list
    // and result are set afresh so that no test counts another's links. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        PopupTest::SetUp();
        opener().opened.clear();
        opener().result = engine::os::OpenResult::Opened;
        game = &world.CreateObject("Game").AddComponent<Game>();
        engine::SceneObject* root = Load("Ui/InfoPopup");
        ASSERT_NE(root, nullptr);
        info = root->GetComponent<InfoPopup>();
        ASSERT_NE(info, nullptr);
        // OpenSupportMailForPlayer is given only the world, so the popup has to be reachable from
        // the Game through its UiManager.
        hud = &canvas->AddComponent<UiManager>();
        hud->infoPopup.Reset(info);
        game->ui.Reset(hud);
    }
    // The opener is reset before the base TearDown, since opener() still needs the world.
    void TearDown() override {
        opener().result = engine::os::OpenResult::Opened;
        opener().opened.clear();
        PopupTest::TearDown();
    }
    engine::os::RecordingUrlOpener& opener() { return *OperatingSystem(world).recording; }
    std::string Body() const { return info->body->text; }

    Game* game = nullptr;
    UiManager* hud = nullptr;
    InfoPopup* info = nullptr;
};

TEST_F(InfoPopupTest, ShowsTheIconTitleAndBodyItIsGiven) {
    info->Show("crystal", "Hello", "Some words");
    Frames(30);
    EXPECT_TRUE(info->isOpen());
    EXPECT_EQ(info->icon->sprite, "crystal");
    EXPECT_EQ(info->title->text, "Hello");
    EXPECT_EQ(Body(), "Some words");
    ASSERT_TRUE(ui.Click("Canvas/Info/Panel/Ok"));
    Frames(30);
    EXPECT_FALSE(info->isOpen());
}

// With no opener the call returns false, and the popup's body must contain ContactUs::mailto so
// that the player can still read it.
TEST_F(InfoPopupTest, AMailThatCannotBeOpenedIsToldToThePlayerAndTheGameGoesOn) {
    opener().result = engine::os::OpenResult::NoOpener;
    EXPECT_FALSE(OpenSupportMailForPlayer(world));
    Frames(30);
    EXPECT_TRUE(info->isOpen());
    EXPECT_EQ(info->title->text, info->mailFailedTitle);
    EXPECT_NE(Body().find(Common::ContactUs::mailto), std::string::npos) << Body();
    Snapshot("info_mail_failed");
}

TEST_F(InfoPopupTest, AMailThatOpensShowsNothing) {
    EXPECT_TRUE(OpenSupportMailForPlayer(world));
    Frames(30);
    EXPECT_FALSE(info->isOpen());
    EXPECT_EQ(opener().opened.size(), 1u);
}

TEST_F(InfoPopupTest, ALinkInATextOpensOnAClickOnItsWords) {
    engine::SceneObject& label = world.CreateObject("Label", canvas);
    auto& rect = label.AddComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({600, 60});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.text =
        "<link=\"https://ramblewick.example/help\">Help pages</link> and <link=\"file:///etc/passwd\">a "
        "file</link>";
    // The label has to be a raycast target for pointer clicks to land on it.
    text.SetRaycastTarget(true);
    label.AddComponent<OpenHyperlinks>();
    Frames(2);
    // The label is centred on the screen; its text starts at its left edge.
    ui.ClickAt({640 - 300 + 20, 360 + 20});
    EXPECT_EQ(opener().opened, (std::vector<std::string>{"https://ramblewick.example/help"}));
    EXPECT_FALSE(info->isOpen());
    // A link the game does not open: refused before the opener, and the player is told.
    engine::log::Capture log;
    // Where the second link starts depends on the width of the text before it, so the label's span
    // from x 340 to 940 is searched in steps of 2. If nothing is found fileX stays -1 and the
    // ASSERT stops the test before a pointless click.
    float fileX = -1;
    for (float x = 340; x < 940 && fileX < 0; x += 2)
        if (text.LinkAt({x, 380}) == "file:///etc/passwd") fileX = x;
    ASSERT_GT(fileX, 0);
    ui.ClickAt({fileX + 4, 380});
    // The one entry is still the first link: the refused one never got to the opener.
    EXPECT_EQ(opener().opened.size(), 1u);
    EXPECT_EQ(log.Matching("not opening").size(), 1u);
    Frames(30);
    EXPECT_TRUE(info->isOpen());
    EXPECT_EQ(info->title->text, info->linkFailedTitle);
}

}  // namespace
}  // namespace Tollerby::Ui
