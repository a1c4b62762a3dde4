// A new player's first station, end to end through the real game and HUD scenes: money arrives
// from the build, and the player presses the highlighted upgrade button by its name whenever it
// opens. The tutorial leads crew -> speed -> packages, each purchase goes through the HUD's
// purchase path and changes the crew, the walking speed and the deposit as the catalogue says,
// and the money spent is exactly the prices the buttons showed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "building/package_spawner.hpp"
#include "economy/unit_number.hpp"
#include "game/game_fixture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_script.hpp"
#include "ui/button_tutorial.hpp"
#include "ui/fix_tutorial.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/tab_control.hpp"
#include "ui/ui_manager.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::game_test {
namespace {

const char* const kCrewPage = "Hud/Safe/InGame/Upgrades/Sheet/Pages/Crew/";

struct Purchase {
    InGameUpgradeKind kind;
    int64_t shownPrice;
    int64_t spent;
};

class UpgradeTutorialIntegration : public GameTest {
protected:
    Ui::InGameUpgradeUi* Panel() const { return game->ui ? game->ui->inGameUpgrades.get() : nullptr; }

    // Presses the button of `kind` by name with the game held still, so no coin lands while the
    // wallet is read; returns what the button showed and what the wallet lost.
    Purchase Press(InGameUpgradeKind kind) {
        Ui::UpgradeButton* b = Panel()->ButtonOf(kind);
        Purchase p{kind, b->Price(), 0};
        EXPECT_EQ(b->priceTexts.front()->text, UnitNumber::ToUnitString(p.shownPrice));
        world.time().timeScale = 0.0f;
        const int64_t before = Save().money;
        engine::ui::UiScript ui(world);
        EXPECT_TRUE(ui.Click(kCrewPage + std::string(KindName(kind))));
        p.spent = before - Save().money;
        world.time().timeScale = 1.0f;
        return p;
    }
};

TEST_F(UpgradeTutorialIntegration, ANewPlayerBuysCrewSpeedAndPackagesInTutorialOrderAsMoneyArrives) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    // The world map opens at a new player's first builds; the player closes it.
    engine::ui::UiScript script(world);
    ASSERT_TRUE(script.Click("Hud/Popups/WorldMap/Map/CloseButton"));
    Ui::InGameUpgradeUi* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Systems::WorkerManager* workers = game->workers.get();
    Systems::PackageSpawner* deposit = workers->packages.get();
    ASSERT_NE(deposit, nullptr);
    ASSERT_EQ(Save().tutorialLevel, 0);

    const InGameUpgradeKind order[] = {InGameUpgradeKind::WorkerCount, InGameUpgradeKind::WorkerSpeed,
                                       InGameUpgradeKind::Package};
    std::vector<Purchase> bought;
    for (InGameUpgradeKind kind : order) {
        Ui::UpgradeButton* button = panel->ButtonOf(kind);
        ASSERT_NE(button, nullptr);
        // The highlight waits on this button; the later steps stay locked until now.
        Ui::ButtonTutorial* tutorial = game->ui->buttonTutorial.get();
        ASSERT_EQ(tutorial->current.get(), button->button.get()) << KindName(kind);
        for (InGameUpgradeKind later : order) {
            if (static_cast<int>(later) > static_cast<int>(kind)) {
                EXPECT_EQ(panel->ButtonOf(later)->maxLevel, -1) << KindName(later);
            }
        }
        // The build pays for blocks until the wallet reaches the price and the button opens.
        ASSERT_TRUE(RunUntil([&] { return button->button->interactable(); }, 60 * 60 * 3)) << KindName(kind);
        EXPECT_GE(Save().money, button->Price());
        bought.push_back(Press(kind));
        Frames(2);
        EXPECT_EQ(Save().inGameUpgrades.Get(kind), 1) << KindName(kind);
        EXPECT_EQ(Save().tutorialLevel, static_cast<int>(kind) + 1);
    }

    // Crew: one builder more, spawned into the crew.
    const int crew = static_cast<int>(UpgradeManager::GetValue(InGameUpgradeKind::WorkerCount, 1));
    EXPECT_EQ(crew, 2);
    EXPECT_EQ(workers->curTierWorkerCount, crew);
    Frames(2);
    EXPECT_EQ(static_cast<int>(workers->workers.size()), crew);
    EXPECT_EQ(panel->workerCount->text, "x2");
    // Speed: the catalogue's value for level 1, less 0.3 per station index, never below 6.
    const float speed = std::max(UpgradeManager::GetValue(InGameUpgradeKind::WorkerSpeed, 1) -
                                     0.3f * static_cast<float>(game->Station()),
                                 6.0f);
    EXPECT_FLOAT_EQ(workers->Speed(), speed);
    // Packages: the deposit's capacity, refill and interval of level 1.
    EXPECT_EQ(deposit->capacity, UpgradeManager::GetPackageCapacity(1));
    EXPECT_EQ(deposit->packageUnitCount, UpgradeManager::GetPackageUnitCount(1));
    EXPECT_FLOAT_EQ(deposit->interval, UpgradeManager::GetPackageInterval(1));

    // Every purchase took exactly the price its button showed.
    int64_t shown = 0, spent = 0;
    for (const Purchase& p : bought) {
        EXPECT_EQ(p.spent, p.shownPrice) << KindName(p.kind);
        shown += p.shownPrice;
        spent += p.spent;
    }
    EXPECT_EQ(spent, shown);
    EXPECT_EQ(shown, UpgradeManager::GetPrice(InGameUpgradeKind::WorkerCount, 0) +
                         UpgradeManager::GetPrice(InGameUpgradeKind::WorkerSpeed, 0) +
                         UpgradeManager::GetPrice(InGameUpgradeKind::Package, 0));
    // The tutorial is over and hides itself.
    EXPECT_EQ(Save().tutorialLevel, 3);
    EXPECT_FALSE(game->ui->buttonTutorial->sceneObject().activeSelf());
}

TEST_F(UpgradeTutorialIntegration, TheFirstBuildWithTheLabOpenStopsTheGameUntilTheLabTabIsPressed) {
    // The first station is claimed and the lab's popup was read; the next build is starting.
    SavedRecord([](SaveState& s) {
        s.level = 1;
        s.tutorialLevel = 3;
        s.labUnlockPopupShown = true;
    });
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Frames(2);
    Ui::FixTutorial* fix = game->ui->fixTutorial.get();
    ASSERT_NE(fix, nullptr);
    ASSERT_TRUE(fix->IsAttached());
    EXPECT_EQ(fix->sceneObject().parent(), world.Find("Hud/Safe/InGame/Upgrades/Tabs/Lab"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    const int done = Current()->DoneCount();
    Seconds(2.0);
    EXPECT_EQ(Current()->DoneCount(), done);  // the crew stands still

    engine::ui::UiScript ui(world);
    ASSERT_TRUE(ui.Click("Hud/Safe/InGame/Upgrades/Tabs/Lab"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(fix->IsAttached());
    EXPECT_EQ(game->ui->inGameUpgradeTab->currentSelected, 1);
    EXPECT_TRUE(Save().tutorials.Get(TutorialKind::Fix));
    // What the lab is for, readable before it can be closed.
    EXPECT_TRUE(world.Find("Hud/Safe/InGame/Upgrades/LabGuide")->activeSelf());
    // Later refreshes never show it again.
    game->ui->UpdateTab();
    EXPECT_FALSE(fix->IsAttached());
}

}  // namespace
}  // namespace Tollerby::game_test
