// The authored upgrade panel (content/Ui/UpgradePanel.json) on a landscape and a portrait
// screen, with the game's own tables: every tab laid out inside the screen with big cards side
// by side, buttons open and closed as the wallet says, the tutorial's overlays and highlight,
// and the pages switching on a click. Pictures of each tab go to <build>/ui_snapshots/.

#include <gtest/gtest.h>

#include <filesystem>

#include "economy/table_upgrade_loader.hpp"
#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_script.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/panel_fixture.hpp"
#include "ui/tab_control.hpp"
#include "ui/tutorial_popup.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::Ui {
namespace {

struct ScreenCase {
    int width, height;
};

class UpgradePanelContent : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        // The size is set before Build makes the canvas, which scales itself to it.
        world.services().screen().SetSize(GetParam().width, GetParam().height);
        // Preferences held in memory keep a run from reading or writing stored ones.
        world.services().SetPreferences(std::make_shared<engine::MemoryPreferenceStore>());
        SaveState::SetClock(&clock);
        // Each test gets a fresh save, which SaveState::Instance() then hands out; otherwise
        // values set by one test could reach the next.
        SaveState::Transient(std::make_shared<SaveState>());
        world.services().InstallServices(services.set);
        // Build passes this registry to Instantiate, which needs the game's component types to
        // create those the template names.
        RegisterGameComponents(registry);
        ASSERT_TRUE(TableUpgradeLoader::LoadInto(world));
    }
    // SaveState was given a plain pointer to the fixture's clock, so it has to be cleared before
    // the fixture goes.
    void TearDown() override { SaveState::SetClock(nullptr); }

    // The panel in the HUD's place: a strip along the bottom of a scaled screen canvas.
    void Build() {
        engine::SceneObject& canvas = world.CreateObject("Hud");
        canvas.AddComponent<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>();
        auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
        scaler.uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1280, 720};
        // Matched halfway, 1280 x 720 and 720 x 1280 both scale by 1: for the portrait screen
        // 0.5625 times 1.778 is 1, and so is its root.
        scaler.matchWidthOrHeight = 0.5f;
        world.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        engine::SceneObject& strip = world.CreateObject("InGame", &canvas);
        auto& rt = strip.AddComponent<engine::ui::RectTransform>();
        // Anchored to the whole bottom edge with its pivot there, the strip is as wide as the
        // canvas and rises 210 units from the bottom.
        rt.SetAnchors({0, 0}, {1, 0});
        rt.SetPivot({0.5f, 0});
        rt.SetSizeDelta({0, 210});
        const engine::Template* t = world.resources().LoadTemplate("Ui/UpgradePanel");
        ASSERT_NE(t, nullptr);
        engine::InstantiateOptions opts;
        opts.registry = &registry;
        opts.parent = &strip;
        ASSERT_NE(engine::Instantiate(world, *t, opts), nullptr);
        world.Frame(1.0 / 60);
        world.Frame(1.0 / 60);
        panel = world.Find("Hud/InGame/Upgrades")->GetComponent<InGameUpgradeUi>();
        tabs = world.Find("Hud/InGame/Upgrades")->GetComponent<LockTabControl>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(tabs, nullptr);
    }

    // Corners 0 and 2 are opposite, lower left and upper right, so their difference is the size.
    // The path must name an existing object with a RectTransform.
    engine::ui::Rect ScreenRect(const std::string& path) {
        auto* rt = world.Find(path)->GetComponent<engine::ui::RectTransform>();
        const auto c = rt->GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    // Draws the UI into an image in memory and writes it out. The picture is not compared with
    // anything; only the writing is checked. The size in the name keeps the two screens from
    // overwriting each other's files.
    void Snapshot(const std::string& what) {
        engine::ui::DrawList list;
        engine::ui::BuildDrawList(world, list);
        const auto img = engine::ui::RasterizeDrawList(list, GetParam().width, GetParam().height,
                                                       glm::vec4(0.45f, 0.75f, 0.95f, 1.0f));
        const auto dir = std::filesystem::path(RAMBLEWICK_BINARY_PATH).parent_path() / "ui_snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::ui::WritePng(
            img, (dir / ("upgrade_panel_" + what + "_" + std::to_string(GetParam().width) + "x" +
                         std::to_string(GetParam().height) + ".png"))
                     .string()));
    }

    // Cards of a page sit side by side inside the screen, each a big touch target.
    void ExpectCardsLaidOut(const std::string& page, std::initializer_list<const char*> kinds) {
        float lastRight = -1.0f;
        for (const char* kind : kinds) {
            const engine::ui::Rect r = ScreenRect("Hud/InGame/Upgrades/Sheet/Pages/" + page + "/" + kind);
            // The canvas scale of a 1280 x 720 reference matched halfway between width and height.
            const float scale = std::sqrt(GetParam().width / 1280.0f * GetParam().height / 720.0f);
            EXPECT_GE(r.width, 140.0f * scale) << kind;
            EXPECT_GE(r.height, 120.0f * scale) << kind;
            EXPECT_GE(r.x, 0.0f) << kind;
            EXPECT_LE(r.x + r.width, GetParam().width) << kind;
            EXPECT_GT(r.x, lastRight) << kind;
            lastRight = r.x + r.width;
        }
    }

    engine::ComponentRegistry registry;
    engine::World world;
    // Set to a fixed moment, in milliseconds, so that the save's clock does not depend on the day
    // of the run.
    engine::ManualWallClock clock{Tollerby::testing::kNewYear2026 * 1000};
    testing_support::RecordingServices services;
    // Set by Build and owned by the world; null before that.
    InGameUpgradeUi* panel = nullptr;
    LockTabControl* tabs = nullptr;
};

TEST_P(UpgradePanelContent, EveryTabLaysOutAndShowsItsButtonsStates) {
    // Capturing starts before Build, so a warning while the panel loads or starts also fails the
    // test.
    engine::log::Capture capture;
    SaveState& save = SaveState::Instance();
    // Early in the game: the crew bought once, the lab open, the workshop still locked.
    save.level = 2;
    save.labUnlockPopupShown = true;
    save.tutorialLevel = 1;
    save.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 1);
    save.upgrades.Set(UpgradeKind::TrainSelect, 1);  // the second train is owned: maxed
    save.money = 400;                                // the crew (300) yes, speed (220)... see below
    save.gem = 20;
    // Built after the save is filled, since the panel takes its levels and the wallet from it.
    Build();
    // Tabs 0 and 1 are open and 2 is locked, which fits a save at level 2. Build adds no HUD
    // manager, so the test sets the index itself.
    tabs->lockIndex = 2;
    tabs->UpdateLocks();
    world.Frame(1.0 / 60);
    EXPECT_EQ(capture.CountErrors(), 0u);
    for (const auto& l : capture.lines())
        if (l.level != engine::log::Level::Info) ADD_FAILURE() << l.text;

    auto* crew = panel->ButtonOf(InGameUpgradeKind::WorkerCount);
    auto* speed = panel->ButtonOf(InGameUpgradeKind::WorkerSpeed);
    auto* package = panel->ButtonOf(InGameUpgradeKind::Package);
    // The expected state is worked out from the button's own price, so a change to the price table
    // does not break the check.
    EXPECT_EQ(crew->button->interactable(), crew->Price() <= 400);
    EXPECT_EQ(speed->button->interactable(), speed->Price() <= 400);
    EXPECT_FALSE(package->button->interactable());  // held back until the speed is bought
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Crew/Package/LockedPackage")->activeSelf());
    // Level 1 reads x2: the size shown is one above the level bought.
    EXPECT_EQ(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Crew/WorkerCount/CrewSize/Value")
                  ->GetComponent<engine::ui::Text>()
                  ->text,
              "x2");
    ExpectCardsLaidOut("Crew", {"WorkerCount", "WorkerSpeed", "Package"});
    Snapshot("crew");

    engine::ui::UiScript ui(world);
    ASSERT_TRUE(ui.Click("Hud/InGame/Upgrades/Tabs/Lab"));
    EXPECT_EQ(tabs->currentSelected, 1);
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Lab")->activeSelf());
    EXPECT_FALSE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Crew")->activeSelf());
    auto* train = panel->ButtonOf(UpgradeKind::TrainSelect);
    // Level 1 is the maximum here, so Max shows and the button stays closed.
    EXPECT_TRUE(train->IsMaxed());
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Lab/TrainSelect/Max")->activeSelf());
    EXPECT_FALSE(train->button->interactable());
    ExpectCardsLaidOut("Lab", {"WorkerTier", "UnitIncome", "OfflineEarning", "TrainSelect"});
    Snapshot("lab");

    // A locked tab can still be chosen, but the lock page comes up for it.
    ASSERT_TRUE(ui.Click("Hud/InGame/Upgrades/Tabs/Workshop"));
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/LockPage")->activeSelf());
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Tabs/Workshop/Lock")->activeSelf());
    Snapshot("workshop_locked");

    // Workshop is still the chosen tab, so opening the lock must bring up its page without another
    // click.
    tabs->lockIndex = 3;
    tabs->UpdateLocks();
    panel->LoadUpgrades();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Workshop")->activeSelf());
    ExpectCardsLaidOut("Workshop", {"MegaphoneMan", "WorkerDog", "MedivacDrone"});
    Snapshot("workshop");
}

TEST_P(UpgradePanelContent, TheTutorialHighlightSitsOnTheCrewButtonOfANewGame) {
    // Only the money is changed in the save, so the tutorial must show from a new game's defaults.
    SaveState::Instance().money = 1'000;
    Build();
    world.Frame(1.0 / 60);
    engine::SceneObject* tutorial = world.Find("Hud/InGame/Upgrades/Sheet/Pages/Crew/WorkerCount/Tutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->activeInHierarchy());
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Crew/WorkerCount/Tutorial/Finger")->activeSelf());
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/Sheet/Pages/Crew/WorkerSpeed/LockedSpeed")->activeSelf());
    for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60);  // into the pulse
    Snapshot("tutorial");

    // The lab's guide, shown after the lab's tab is first pressed, closable once read.
    auto* guide = world.Find("Hud/InGame/Upgrades/LabGuide")->GetComponent<TutorialPopup>();
    ASSERT_NE(guide, nullptr);
    guide->Show();
    // 100 frames are 1.67 s, which must be enough for the guide's reading time, since Ok is
    // expected right after.
    for (int i = 0; i < 100; ++i) world.Frame(1.0 / 60);
    EXPECT_TRUE(world.Find("Hud/InGame/Upgrades/LabGuide/Ok")->activeSelf());
    Snapshot("lab_guide");
}

INSTANTIATE_TEST_SUITE_P(Screens, UpgradePanelContent,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{720, 1280}), [](const auto& tc) {
                             return std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height);
                         });

}  // namespace
}  // namespace Tollerby::Ui
