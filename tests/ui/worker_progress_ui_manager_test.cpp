/*
 * Checks how a worker's progress bar and broken sign are made, placed, hidden and removed on the
 * HUD. SetUp builds a camera, a canvas and the manager, whose first frame links it to the crew;
 * workers spawned afterwards are given their markers as children of the manager's object. A test
 * sets a worker's progress or calls Break, runs frames so that the layout catches up, and reads
 * the markers' active flags and anchored positions. Expected positions come from the same camera:
 * the viewport point less one half, times the root's size. The last test repeats this in the
 * game's own scenes.
 */
#include "ui/worker_progress_ui_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "building/bar.hpp"
#include "building/crew_fixture.hpp"
#include "game/game_fixture.hpp"
#include "journey/cam_pivot.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_script.hpp"

namespace Tollerby::Ui {
namespace {

using Systems::WalkingObject;
using Systems::Worker;

constexpr int kWidth = 1280, kHeight = 720;

// The crew's site seen by an orthographic camera at z = -20 looking +z, 20 world units high,
// with the HUD's markers on a canvas over the whole 1280 x 720 screen.
class MarkersTest : public Systems::crew_test::CrewTest {
protected:
    void SetUp() override {
        CrewTest::SetUp();
        world.services().screen().SetSize(kWidth, kHeight);
        world.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        engine::SceneObject& cam = world.CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -20});
        camera = &cam.AddComponent<engine::Camera>();
        // Half the view's height: 720 pixels cover 20 units, so one world unit is 36 pixels on
        // screen and the view is 1280 / 36, about 35.6 units, wide.
        camera->orthographicSize = 10.0f;

        engine::SceneObject& hud = world.CreateObject("Hud");
        hud.AddComponent<engine::ui::RectTransform>();
        hud.AddComponent<engine::ui::Canvas>();
        markersObject = &world.CreateObject("Markers", &hud);
        // Kept inactive until the templates and the root are set, so that the manager does not
        // start with empty fields.
        markersObject->SetActive(false);
        root = &markersObject->AddComponent<engine::ui::RectTransform>();
        root->SetAnchors({0, 0}, {1, 1});
        root->SetSizeDelta({0, 0});
        markers = &markersObject->AddComponent<WorkerProgressUiManager>();
        markers->progressBarTemplate = Ref("Ui/WorkerProgressBar");
        markers->brokenSignTemplate = Ref("Ui/BrokenSign");
        markers->root.Reset(root);
        markersObject->SetActive(true);
        Frames(1);  // it starts and plugs itself into the crew
    }

    // `count` workers shown on the site, side by side along x from `x0`.
    void CrewOnSite(int count, float x0 = 0.0f) {
        // Each worker is switched on and moved to z = -4, 16 units in front of the camera. With x0
        // = 0, three workers stand at x = 0, 2 and 4, 72 pixels apart on screen.
        Crew(count);
        for (int i = 0; i < count; ++i) {
            W(static_cast<size_t>(i)).sceneObject().SetActive(true);
            W(static_cast<size_t>(i)).transform().SetPosition({x0 + 2.0f * static_cast<float>(i), 0, -4});
        }
    }
    static glm::vec2 At(const engine::Component* marker) {
        return marker->sceneObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition();
    }
    static bool Shown(const engine::Component* marker) { return marker->sceneObject().activeSelf(); }

    engine::Camera* camera = nullptr;
    engine::SceneObject* markersObject = nullptr;
    engine::ui::RectTransform* root = nullptr;
    WorkerProgressUiManager* markers = nullptr;
};

TEST_F(MarkersTest, EverySpawnedWorkerGetsABarAndAHiddenSignUnderTheRoot) {
    Crew(3);
    EXPECT_EQ(markersObject->childCount(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(W(i).progressBar && W(i).brokenSign);
        EXPECT_EQ(&W(i).progressBar->sceneObject().parent()->transform(), &markersObject->transform());
        EXPECT_FALSE(Shown(W(i).progressBar.get())) << "no task under way";
        EXPECT_FALSE(Shown(W(i).brokenSign.get()));
    }
    // A bar and its sign share their number, so a script can press the sign of a given unit.
    EXPECT_EQ(W(2).progressBar->sceneObject().name(), "ProgressBar3");
    EXPECT_EQ(W(2).brokenSign->sceneObject().name(), "BrokenSign3");
}

TEST_F(MarkersTest, TheBarShowsTheTaskAndSitsOverTheUnitsPivotOnScreen) {
    CrewOnSite(1, 4.0f);
    Worker& w = W(0);
    w.progress = 0.4f;
    Frames(1);
    Bar* bar = w.progressBar.get();
    ASSERT_TRUE(Shown(bar));
    EXPECT_NEAR(bar->FillAmount(), 0.4f, 1e-6f);
    // Placed from the centre of the root at the pivot's viewport point, never at the feet.
    auto expected = [&] {
        // Camera and pivot are read at each call, so the same lambda gives the new target after
        // the unit moves. A pivot 4 units right of the centre has a viewport x of 0.6125, and
        // (0.6125 - 0.5) * 1280 = 144, which is 4 units at 36 pixels each.
        const glm::vec3 v = camera->WorldToViewportPoint(w.progressBarPivot->transform().position());
        return glm::vec2((v.x - 0.5f) * kWidth, (v.y - 0.5f) * kHeight);
    };
    EXPECT_NEAR(At(bar).x, expected().x, 0.01f);
    EXPECT_NEAR(At(bar).y, expected().y, 0.01f);
    const glm::vec3 feet = camera->WorldToViewportPoint(w.transform().position());
    EXPECT_GT(At(bar).y, (feet.y - 0.5f) * kHeight + 20.0f) << "the bar floats over the unit";

    // The marker follows the unit the same frame it moves.
    w.transform().SetPosition({-3, 0, -4});
    Frames(1);
    EXPECT_NEAR(At(bar).x, expected().x, 0.01f);
    EXPECT_NEAR(At(bar).y, expected().y, 0.01f);

    w.progress = 1.0f;
    Frames(1);
    EXPECT_FALSE(Shown(bar)) << "a finished task shows no bar";
}

// projections() is a running total, so each figure below includes the earlier ones: 0 after five
// frames with no marker up, 4 after four frames with one bar up, and 6 after two more with one
// sign up.
TEST_F(MarkersTest, UnitsShowingNoMarkerCostNoProjection) {
    CrewOnSite(3);
    W(0).progress = 0.0f;
    W(1).progress = 1.0f;
    W(2).progress = 0.0f;
    Frames(5);
    EXPECT_EQ(markers->projections(), 0);
    const glm::vec2 before = At(W(1).progressBar.get());

    W(2).progress = 0.5f;
    Frames(4);
    EXPECT_EQ(markers->projections(), 4) << "one unit shown, one projection a frame";
    EXPECT_EQ(At(W(1).progressBar.get()), before) << "a hidden bar is not moved";

    // A broken unit with no task is placed for its sign alone.
    W(2).progress = 0.0f;
    W(0).Break(10.0f);
    Frames(2);
    EXPECT_EQ(markers->projections(), 6);
}

TEST_F(MarkersTest, FarOffTheLeftEdgeTheBarLeavesTheScreenAndTheSignStaysAtTheEdge) {
    CrewOnSite(1);
    Worker& w = W(0);
    // Where the camera sees a point three screen widths to the left of its view.
    glm::vec3 far = camera->ViewportToWorldPoint({-3.0f, 0.5f, 16.0f});
    far.y = 0.0f;
    w.transform().SetPosition(far);
    w.progress = 0.5f;
    w.Break(10.0f);
    Frames(1);
    ASSERT_TRUE(Shown(w.brokenSign.get()));
    const glm::vec2 bar = At(w.progressBar.get());
    const glm::vec2 sign = At(w.brokenSign.get());
    const float signWidth =
        w.brokenSign->sceneObject().GetComponent<engine::ui::RectTransform>()->rect().width;
    EXPECT_LT(bar.x, -kWidth / 2.0f) << "the bar is not held on screen";
    // The sign's centre stops half its own width inside the edge, so the whole sign stays visible;
    // one 60 wide would stop at -(1280 - 60) / 2 = -610.
    EXPECT_FLOAT_EQ(sign.x, -(static_cast<float>(kWidth) - signWidth) / 2.0f);
    EXPECT_FLOAT_EQ(sign.y, bar.y) << "within the height, the sign keeps the unit's height";
}

// The sign's centre may go (1000 - 60) / 2 = 470 to either side and (600 - 60) / 2 = 270 up or
// down. Each axis is held on its own: {-5000, 0} has only its x changed, and {300, 299} only its
// y.
TEST(MarkerPlacement, TheSignIsHeldInsideTheRootAndCentredWhenLargerThanIt) {
    const glm::vec2 root(1000, 600), sign(60, 60);
    struct Case {
        glm::vec2 at, expected;
    } cases[] = {
        {{0, 0}, {0, 0}},           {{-5000, 0}, {-470, 0}},  {{5000, 100}, {470, 100}},
        {{100, -900}, {100, -270}}, {{300, 299}, {300, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(WorkerProgressUiManager::SignPosition(c.at, root, sign), c.expected);
    }
    // A root of 40 is smaller than the sign of 60, which would make the limit (40 - 60) / 2 = -10;
    // the sign goes to the centre on both axes instead of being clamped to a reversed range.
    EXPECT_EQ(WorkerProgressUiManager::SignPosition({200, 200}, {40, 40}, sign), glm::vec2(0, 0));
    // MarkerPosition does no clamping: (0.25 - 0.5) * 1000 = -250, and (1.5 - 0.5) * 600 = 600,
    // which is above the root's top at 300. The depth of 3 has no part in the result.
    EXPECT_EQ(WorkerProgressUiManager::MarkerPosition({0.25f, 1.5f, 3.0f}, root), glm::vec2(-250, 600));
}

TEST_F(MarkersTest, PressingTheBrokenSignRepairsTheWorkerPaysAndHidesTheSignAtOnce) {
    CrewOnSite(1);
    Worker& w = W(0);
    // Long enough that the damage does not run out during the test, so the end of the stop has to
    // come from the press.
    w.Break(30.0f);
    Frames(2);
    ASSERT_TRUE(w.Stopped());
    ASSERT_TRUE(Shown(w.brokenSign.get()));

    engine::ui::UiScript script(world, Systems::crew_test::kFrame);
    ASSERT_TRUE(script.Click("Hud/Markers/BrokenSign1"));
    EXPECT_FALSE(w.Stopped());
    EXPECT_FALSE(Shown(w.brokenSign.get()));
    ASSERT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(hud.coins[0].amount, UpgradeManager::GetEnergyReturnFromFixingWorker());
    Frames(10);
    EXPECT_FALSE(Shown(w.brokenSign.get())) << "a repaired worker stays repaired";
}

TEST_F(MarkersTest, TheSignGoesWhenTheDamageRunsOut) {
    CrewOnSite(1);
    W(0).Break(0.5f);
    Frames(2);
    EXPECT_TRUE(Shown(W(0).brokenSign.get()));
    Frames(40);
    EXPECT_FALSE(Shown(W(0).brokenSign.get()));
    EXPECT_TRUE(hud.coins.empty()) << "only a repair pays";
}

// Progress stays at 0.5 and the damage has time left when the worker's object is switched off, so
// hiding the markers has to follow from the object's active state and not from either value.
TEST_F(MarkersTest, AUnitHiddenOnTheTrainShowsNoMarker) {
    CrewOnSite(1);
    Worker& w = W(0);
    w.progress = 0.5f;
    w.Break(10.0f);
    Frames(1);
    ASSERT_TRUE(Shown(w.progressBar.get()));
    // A job cut short by the hiding leaves its progress half way.
    w.sceneObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(Shown(w.progressBar.get()));
    EXPECT_FALSE(Shown(w.brokenSign.get()));
}

// Markers are children of the HUD and not of their unit, so destroying a worker does not take them
// along through the hierarchy. The counts of 6, 4 and 0 show them removed in pairs.
TEST_F(MarkersTest, MarkersGoWithTheirUnits) {
    CrewOnSite(3);
    W(1).progress = 0.5f;
    Frames(1);
    ASSERT_EQ(markersObject->childCount(), 6u);
    // One unit destroyed on its own, then the rest with the crew.
    world.Destroy(&W(1).sceneObject());
    Frames(1);
    EXPECT_EQ(markersObject->childCount(), 4u);
    workers->curTierWorkerCount = 0;
    workers->RemoveAllWorkers();
    Frames(1);
    EXPECT_EQ(markersObject->childCount(), 0u);
    // A new crew gets new markers, and only those.
    Crew(2);
    EXPECT_EQ(markersObject->childCount(), 4u);
}

TEST_F(MarkersTest, UnitsMadeBeforeTheHudLoadedGetTheirMarkersAtTheirFirstLayout) {
    ASSERT_EQ(workers->progressUiManager.get(), markers) << "plugged in at its start";
    // The fixture's markers, root and markersObject all point into the HUD part destroyed here, so
    // the rest of the test works through the new area and m.
    world.Destroy(markersObject);
    Frames(1);
    EXPECT_EQ(workers->progressUiManager.get(), nullptr) << "a HUD that goes unplugs itself";
    CrewOnSite(2);
    EXPECT_FALSE(W(0).progressBar);

    engine::SceneObject& hud = *world.Find("Hud");
    engine::SceneObject& area = world.CreateObject("Markers", &hud);
    area.SetActive(false);
    auto& rect = area.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& m = area.AddComponent<WorkerProgressUiManager>();
    m.progressBarTemplate = Ref("Ui/WorkerProgressBar");
    m.brokenSignTemplate = Ref("Ui/BrokenSign");
    m.root.Reset(&rect);
    area.SetActive(true);
    W(1).progress = 0.5f;
    Frames(2);  // plugged in at its start, laid out after that frame's ticks
    EXPECT_TRUE(W(0).progressBar && W(0).brokenSign);
    EXPECT_TRUE(Shown(W(1).progressBar.get()));
    EXPECT_EQ(area.childCount(), 4u);
    Frames(3);
    EXPECT_EQ(area.childCount(), 4u) << "made once";
}

TEST_F(MarkersTest, ATemplateWithoutItsComponentIsReportedOnceAndTheOtherMarkerStillWorks) {
    templates.push_back(std::make_unique<engine::Template>(
        "Test/NotABar",
        engine::Json::parse(R"({"name":"NotABar","components":[{"type":"RectTransform"}]})")));
    // Swapped before the crew is made, because markers are created from the templates at that
    // point. The fixture's list owns the template and keeps it alive for the plain pointer passed
    // here.
    markers->progressBarTemplate = {"Test/NotABar", templates.back().get()};
    engine::log::Capture log;
    CrewOnSite(3);
    W(0).progress = 0.5f;
    W(0).Break(5.0f);
    Frames(3);
    EXPECT_EQ(log.Matching("has no Bar on its root").size(), 1u);
    EXPECT_FALSE(W(0).progressBar);
    EXPECT_TRUE(Shown(W(0).brokenSign.get()));
    EXPECT_EQ(markersObject->childCount(), 3u) << "the bad bars are not left behind";
}

TEST_F(MarkersTest, WithoutARootNoMarkerIsMadeAndNothingBreaks) {
    markers->root.Reset();
    engine::log::Capture log;
    CrewOnSite(2);
    W(0).progress = 0.5f;
    Frames(3);
    EXPECT_FALSE(W(0).progressBar);
    EXPECT_EQ(log.Matching("no root").size(), 1u);
}

// The game and HUD scenes as they ship: the HUD's markers plug into the crew and float over the
// workers at work, where the game's camera sees them.
class MarkersInTheGame : public game_test::GameTest {};

TEST_F(MarkersInTheGame, TheCrewAtWorkShowsItsBarsOverTheWorkers) {
    SavedRecord([](SaveState& s) { s.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 4); });
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Systems::WorkerManager* crew = game->workers.get();
    ASSERT_NE(crew->progressUiManager.get(), nullptr);
    engine::SceneObject* area = world.Find("Hud/Markers");
    ASSERT_NE(area, nullptr);
    ASSERT_GE(crew->workers.size(), 3u);
    EXPECT_EQ(area->childCount(), 2 * crew->workers.size()) << "a bar and a sign for every worker";

    const engine::Camera* camera = game->cam->cam.get();
    const glm::vec2 size = area->GetComponent<engine::ui::RectTransform>()->rect().size();
    int checked = 0;
    // Bars come and go with the work, so frames run until 20 visible bars have been compared, or
    // 600 frames have passed. Several bars can be up in one frame, so the count may end above 20.
    for (int frame = 0; frame < 600 && checked < 20; ++frame) {
        Frame();
        for (const auto& ref : crew->workers) {
            const Worker* w = ref.get();
            if (!w || !w->progressBar || !w->progressBar->sceneObject().activeSelf()) continue;
            const glm::vec3 v = camera->WorldToViewportPoint(w->progressBarPivot->transform().position());
            const glm::vec2 at =
                w->progressBar->sceneObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition();
            EXPECT_NEAR(at.x, (v.x - 0.5f) * size.x, 0.5f);
            EXPECT_NEAR(at.y, (v.y - 0.5f) * size.y, 0.5f);
            ++checked;
        }
    }
    EXPECT_GE(checked, 20) << "bars show while the crew fetches and builds";
}

}  // namespace
}  // namespace Tollerby::Ui
