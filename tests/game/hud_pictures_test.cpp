// Pictures of the HUD during a build of the real game and HUD scenes, at a landscape and a
// portrait screen, for people to look at (<build>/ui_snapshots/hud_*.png): the crew tab with
// open, closed and maxed buttons, the lab and workshop tabs, and the station's claim popup in
// the middle of its crystal stream. The UI is drawn on the CPU, without the 3D scene behind it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy/timed_income_boost.hpp"
#include "game/game_fixture.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_script.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/tab_control.hpp"
#include "ui/ui_manager.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::game_test {
namespace {

struct ScreenSize {
    int width, height;
};

class HudPictures : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void Picture(const std::string& what) {
        const ScreenSize s = GetParam();
        engine::ui::DrawList list;
        engine::ui::BuildDrawList(world, list);
        const auto img =
            engine::ui::RasterizeDrawList(list, s.width, s.height, glm::vec4(0.62f, 0.8f, 0.62f, 1.0f));
        const auto dir = std::filesystem::path(RAMBLEWICK_BINARY_PATH).parent_path() / "ui_snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::ui::WritePng(img, (dir / ("hud_" + what + "_" + std::to_string(s.width) + "x" +
                                                      std::to_string(s.height) + ".png"))
                                                  .string()));
    }
};

TEST_P(HudPictures, EachTabAndAClaimMidStream) {
    world.services().screen().SetSize(GetParam().width, GetParam().height);
    // A player some stations in: every tab open, the tutorial done, a few levels bought.
    SavedRecord([](SaveState& s) {
        s.level = 5;
        s.money = 700;
        s.gem = 40;
        s.tutorialLevel = 3;
        s.labUnlockPopupShown = true;
        s.workshopUnlockPopupShown = true;
        s.tutorials.Set(TutorialKind::Fix, true);  // the new-tab highlight was seen long ago
        s.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 2);
        s.upgrades.Set(UpgradeKind::TrainSelect, 1);
        s.trainSelect = 1;  // the second train is owned and chosen
        s.upgrades.Set(UpgradeKind::UnitIncome, 3);
        s.supportersCount.Set(SupporterKind::WorkerDog, 2);
        s.supportersUpgrade.Set(SupporterKind::WorkerDog, 1);
    });
    engine::log::Capture capture;
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Seconds(1.0);
    UiManager* hud = game->ui.get();
    Ui::InGameUpgradeUi* panel = hud->inGameUpgrades.get();
    ASSERT_NE(panel, nullptr);
    Ui::UpgradeButton* crew = panel->ButtonOf(InGameUpgradeKind::WorkerCount);
    EXPECT_EQ(crew->button->interactable(), Save().money >= crew->Price());
    Picture("crew");

    engine::ui::UiScript ui(world);
    ASSERT_TRUE(ui.Click("Hud/Safe/InGame/Upgrades/Tabs/Lab"));
    Seconds(0.2);
    EXPECT_EQ(hud->inGameUpgradeTab->currentSelected, 1);
    EXPECT_TRUE(panel->ButtonOf(UpgradeKind::TrainSelect)->IsMaxed());
    Picture("lab");
    ASSERT_TRUE(ui.Click("Hud/Safe/InGame/Upgrades/Tabs/Workshop"));
    Seconds(0.2);
    EXPECT_TRUE(world.Find("Hud/Safe/InGame/Upgrades/Sheet/Pages/Workshop")->activeInHierarchy());
    Picture("workshop");

    // The station's claim, a few frames into its stream of crystals.
    Ui::BuildClaimPopup* claim = hud->buildClaimPopup.get();
    ASSERT_NE(claim, nullptr);
    claim->Show(1200);
    Seconds(0.4);
    ASSERT_TRUE(ui.Click("Hud/Popups/BuildClaimPopup/Panel/AdClaim"));
    Seconds(0.5);
    const std::string left = claim->amountText->text;
    EXPECT_NE(left, "0");
    EXPECT_NE(left, "3,600");
    Picture("claim");
    for (const auto& l : capture.lines())
        if (l.level == engine::log::Level::Error) ADD_FAILURE() << l.text;
}

TEST_P(HudPictures, AnOfferPulsingAndTheBoostPopupWithTheTimedBoostRunning) {
    world.services().screen().SetSize(GetParam().width, GetParam().height);
    SavedRecord([](SaveState& s) {
        s.level = 2;
        s.tutorialLevel = 3;
        s.labUnlockPopupShown = true;
        s.workshopUnlockPopupShown = true;
        s.tutorials.Set(TutorialKind::Fix, true);
    });
    engine::log::Capture capture;
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    engine::SceneObject* place = world.Find("Hud/Safe/Offers/IncomeBoost");
    ASSERT_NE(place, nullptr);
    auto* offer = place->GetComponent<Rvs::Ui::ScalingRewardButton>();
    offer->Show();
    Seconds(2.7);  // near the top of a pulse, the ring a quarter down
    EXPECT_GT(offer->scalePivot->transform().localScale().x, 1.05f);
    Picture("offer");

    // The label reads x2; the popup opens from it, and two claims run the boost for 40 minutes.
    engine::ui::UiScript ui(world);
    EXPECT_EQ(world.Find("Hud/Safe/TopBar/Boost/Label")->GetComponent<engine::ui::Text>()->text,
              "x<size=130%>2</size>");
    ASSERT_TRUE(ui.Click("Hud/Safe/TopBar/Boost"));
    Seconds(0.5);
    ASSERT_TRUE(world.Find("Hud/Popups/RvBoostPopup")->activeSelf());
    ASSERT_TRUE(ui.Click("Hud/Popups/RvBoostPopup/Panel/Claim"));
    ASSERT_TRUE(ui.Click("Hud/Popups/RvBoostPopup/Panel/Claim"));
    Seconds(0.5);
    EXPECT_GE(TimedIncomeBoost::Remaining(), 2399);
    EXPECT_LE(TimedIncomeBoost::Remaining(), 2400);
    EXPECT_EQ(world.Find("Hud/Safe/TopBar/Boost/Label")->GetComponent<engine::ui::Text>()->text,
              "x<size=130%>4</size>");
    Picture("boost_popup");
    for (const auto& l : capture.lines())
        if (l.level == engine::log::Level::Error) ADD_FAILURE() << l.text;
}

INSTANTIATE_TEST_SUITE_P(Screens, HudPictures,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{720, 1280}), [](const auto& tc) {
                             return std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height);
                         });

}  // namespace
}  // namespace Tollerby::game_test
