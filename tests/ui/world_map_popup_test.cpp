// The world map as authored (content/Ui/WorldMapPopup.json), headless: drawn at a landscape and
// a portrait screen (pictures in <build>/ui_snapshots/), and its clear played frame by frame.

#include "ui/world_map_popup.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_script.hpp"
#include "popup_fixture.hpp"
#include "ui/rect_fill.hpp"

namespace Tollerby::Ui {
namespace {

// Stages, nodes and roads count from 0, and road i joins node i to node i + 1, so there is one
// road fewer than there are nodes.
class WorldMapTest : public testing::PopupTest {
protected:
    // The authored map, opened at `level` stations done.
    void Open(int level, int width = 1280, int height = 720) {
        // Stored before the map is loaded and shown, since the map is drawn at the saved level.
        SaveState::Instance().level = level;
        engine::SceneObject* root = Load("Ui/WorldMapPopup", width, height);
        ASSERT_NE(root, nullptr);
        map = root->GetComponent<WorldMapPopup>();
        ASSERT_NE(map, nullptr);
        map->Show();
        Frames(30);  // the appear clip
    }

    bool NodeActive(int i) const { return map->nodes[size_t(i)]->sceneObject().activeSelf(); }
    float Fill(int road) { return map->roads[size_t(road)]->FillAmount(); }
    bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }
    glm::vec2 ScreenOf(engine::SceneObject& o) const { return glm::vec2(o.transform().position()); }

    WorldMapPopup* map = nullptr;
};

TEST_F(WorldMapTest, TheAuthoredMapHasANodePerStationRoadsBetweenThemAndATrophyPerFive) {
    engine::log::Capture log;
    Open(0);
    for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
    ASSERT_EQ(static_cast<int>(map->nodes.size()), Game::StationCount());
    ASSERT_EQ(map->roads.size() + 1, map->nodes.size());
    EXPECT_EQ(map->trophies.size(), map->nodes.size() / 5);
    // Each road, filled, reaches from its node's centre to the next node's centre.
    map->SetCurrentStage(static_cast<int>(map->nodes.size()) - 1);
    // At the last stage every road is full, which puts its head at its far end; this frame lets
    // the layout follow before positions are compared.
    Frame();
    for (size_t i = 0; i < map->roads.size(); ++i) {
        engine::SceneObject& road = map->roads[i]->sceneObject();
        // The road's first child is its fill, and the last child of the fill is the head that
        // travels with the fill's end.
        engine::SceneObject* head = road.child(0)->child(road.child(0)->childCount() - 1);
        EXPECT_LT(glm::distance(ScreenOf(road), ScreenOf(map->nodes[i]->sceneObject())), 1.0f) << i;
        EXPECT_LT(glm::distance(ScreenOf(*head), ScreenOf(map->nodes[i + 1]->sceneObject())), 1.0f) << i;
    }
}

TEST_F(WorldMapTest, StageZeroShowsOnlyTheFirstNodeWithEmptyRoadsAndNoTrophy) {
    Open(0);
    EXPECT_TRUE(NodeActive(0));
    for (size_t i = 1; i < map->nodes.size(); ++i) EXPECT_FALSE(NodeActive(int(i))) << i;
    for (size_t i = 0; i < map->roads.size(); ++i) EXPECT_FLOAT_EQ(Fill(int(i)), 0.0f) << i;
    EXPECT_TRUE(map->nodes[0]->IsPlaying(map->nodeAppearIdleClip));
    EXPECT_EQ(map->TrophyCount(), 0);
    EXPECT_TRUE(Shown(map->closeBtn));
    EXPECT_FALSE(Shown(map->nextBtn));
    EXPECT_FLOAT_EQ(map->scroll->horizontalNormalizedPosition(), 0.0f);
    Snapshot("world_map_start");
}

using testing::kFrame;

// A trophy is due when (stage + 1) / 5 grows, and (4 + 1) / 5 = 1. The order is the clear clip,
// trophyDelay, the trophy, roadStretchTrophyDelay, the road over roadStretchTime, then the next
// node. Each FramesUntil starts where the one before it ended, so its count measures a single
// step, and the tolerance of 2.5 frames absorbs the rounding of a delay to whole frames.
TEST_F(WorldMapTest, ClearingStageFourAddsTheTrophyThenStretchesTheRoad) {
    Open(4);
    map->isClearProcessing = true;
    map->ClearStage(4);
    EXPECT_TRUE(Shown(map->nextBtn));
    EXPECT_FALSE(Shown(map->closeBtn));
    EXPECT_TRUE(map->nodes[4]->IsPlaying(map->nodeClearClip));
    const int clearFrames = FramesUntil([&] { return !map->nodes[4]->IsPlaying(map->nodeClearClip); });
    ASSERT_GT(clearFrames, 0);
    EXPECT_EQ(map->TrophyCount(), 0);
    const int trophyFrames = FramesUntil([&] { return map->TrophyCount() == 1; });
    EXPECT_NEAR(trophyFrames * kFrame, map->trophyDelay, 2.5 * kFrame);
    Snapshot("world_map_trophy");
    EXPECT_FLOAT_EQ(Fill(4), 0.0f);
    const int roadFrames = FramesUntil([&] { return Fill(4) > 0.0f; });
    EXPECT_NEAR(roadFrames * kFrame, map->roadStretchTrophyDelay, 2.5 * kFrame);
    EXPECT_TRUE(map->isClearProcessing);
    const int stretchFrames = FramesUntil([&] { return !map->isClearProcessing; });
    EXPECT_NEAR(stretchFrames * kFrame, map->roadStretchTime, 2.5 * kFrame);
    EXPECT_FLOAT_EQ(Fill(4), 1.0f);
    EXPECT_TRUE(NodeActive(5));
    EXPECT_TRUE(map->nodes[5]->IsPlaying(map->nodeAppearClip));
    EXPECT_FALSE(NodeActive(6));
}

// (3 + 1) / 5 = 0, so no trophy is due and neither trophy delay applies; the road has two frames
// at most to start.
TEST_F(WorldMapTest, ClearingStageThreeStretchesTheRoadRightAfterTheClearClip) {
    Open(3);
    map->ClearStage(3);
    ASSERT_GT(FramesUntil([&] { return !map->nodes[3]->IsPlaying(map->nodeClearClip); }), 0);
    EXPECT_LE(FramesUntil([&] { return Fill(3) > 0.0f; }), 2);
    EXPECT_EQ(map->TrophyCount(), 0);
}

// The last node has no road leaving it, so the sequence must end without one and still lower
// isClearProcessing. The trophy count goes from last / 5 to (last + 1) / 5: with 20 stations, 19 /
// 5 = 3 would become 20 / 5 = 4.
TEST_F(WorldMapTest, ClearingTheLastNodeRunsTheTrophyStepAndNoRoad) {
    const int last = Game::StationCount() - 1;
    Open(last);
    EXPECT_EQ(map->TrophyCount(), last / 5);
    map->ClearStage(last);
    ASSERT_GT(FramesUntil([&] { return !map->isClearProcessing; }), 0);
    EXPECT_EQ(map->TrophyCount(), (last + 1) / 5);
    for (size_t i = 0; i < map->nodes.size(); ++i) EXPECT_TRUE(NodeActive(int(i)));
    // The end of the line is in sight: the last station and its trophy.
    Frames(40);
    auto* view = map->scroll->sceneObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_TRUE(view->ContainsScreenPoint(ScreenOf(map->nodes[size_t(last)]->sceneObject())));
    auto* trophy = map->trophies.back()->GetComponent<engine::ui::RectTransform>();
    for (const glm::vec3& corner : trophy->GetWorldCorners()) EXPECT_TRUE(view->ContainsScreenPoint(corner));
    Snapshot("world_map_end");
}

TEST_F(WorldMapTest, NextIsIgnoredDuringTheStretchAndBrakesAfterIt) {
    engine::SceneObject& gameObject = world.CreateObject("Game");
    Game& game = gameObject.AddComponent<Game>();
    Open(2);
    map->isClearProcessing = true;
    map->ClearStage(2);
    // Above 0.2 the road is moving but not yet full, so the first press falls inside the stretch.
    // That click is delivered, yet the map stays and the game goes on Running; the second press,
    // made with the flag down, brakes it.
    ASSERT_GE(FramesUntil([&] { return Fill(2) > 0.2f; }), 0);
    ASSERT_TRUE(ui.Click("Canvas/WorldMap/Map/NextButton"));
    EXPECT_TRUE(map->sceneObject().activeSelf());
    EXPECT_EQ(game.state, Game::State::Running);
    ASSERT_GE(FramesUntil([&] { return !map->isClearProcessing; }), 0);
    ASSERT_TRUE(ui.Click("Canvas/WorldMap/Map/NextButton"));
    EXPECT_EQ(game.state, Game::State::Braking);
    Frames(30);  // the disappear clip
    EXPECT_FALSE(map->sceneObject().activeSelf());
}

TEST_F(WorldMapTest, TheCloseButtonHidesTheOverview) {
    Open(6);
    ASSERT_TRUE(ui.Click("Canvas/WorldMap/Map/CloseButton"));
    Frames(30);
    EXPECT_FALSE(map->sceneObject().activeSelf());
}

// The pattern shown, hidden, shown counts as 1, because the count is the length of the unbroken
// run from the first trophy. SetTrophyCount(2) then has to switch the second on and the third off,
// so it writes both ways.
TEST_F(WorldMapTest, TrophyCountStopsAtTheFirstHiddenTrophy) {
    Open(0);
    map->trophies[0]->SetActive(true);
    map->trophies[1]->SetActive(false);
    map->trophies[2]->SetActive(true);
    EXPECT_EQ(map->TrophyCount(), 1);
    map->SetTrophyCount(2);
    EXPECT_TRUE(map->trophies[1]->activeSelf());
    EXPECT_FALSE(map->trophies[2]->activeSelf());
}

// The two objects take turns: level 2 still has the text, level 3 has the promotion, and no level
// has both or neither. Show is called again for each level, on a map already open, to apply the
// new value.
TEST_F(WorldMapTest, TutorialTextUntilLevelThreeThenThePromotionSlot) {
    Open(0);
    for (int level = 0; level <= 4; ++level) {
        SaveState::Instance().tutorialLevel = level;
        map->Show();
        EXPECT_EQ(Shown(map->tutorialText), level < 3) << level;
        EXPECT_EQ(Shown(map->crossPromo), level > 2) << level;
    }
}

TEST_F(WorldMapTest, StagesOutsideTheNodesAreClampedWithOneLine) {
    Open(0);
    engine::log::Capture log;
    const int count = static_cast<int>(map->nodes.size());
    // Raised by hand so that the early end can be seen to lower it; left up, it would keep Next
    // ignored.
    map->isClearProcessing = true;
    // Three past the count lies outside the nodes, so the map is drawn at the last one and each of
    // the two messages is logged once. The -2 below goes to stage 0 and brings the clamping
    // message's total to 2.
    map->ClearStage(count + 3);
    EXPECT_EQ(log.Matching("nodes.Length < stage").size(), 1u);
    EXPECT_FALSE(map->isClearProcessing);
    EXPECT_TRUE(NodeActive(count - 1));
    EXPECT_EQ(log.Matching("is outside its").size(), 1u);
    map->SetCurrentStage(-2);
    EXPECT_TRUE(NodeActive(0));
    EXPECT_FALSE(NodeActive(1));
    EXPECT_EQ(log.Matching("is outside its").size(), 2u);
}

// The second clear arrives while road 6 is part way. Neither stage brings a trophy, as 7 / 5 and 8
// / 5 are both 1, so road 7 follows its clear clip directly and node 8 ends the run.
TEST_F(WorldMapTest, ANewClearStopsTheOneRunning) {
    Open(6);
    map->ClearStage(6);
    ASSERT_GE(FramesUntil([&] { return Fill(6) > 0.3f; }), 0);
    map->ClearStage(7);
    EXPECT_FLOAT_EQ(Fill(6), 1.0f);  // drawn afresh at stage 7
    EXPECT_FLOAT_EQ(Fill(7), 0.0f);
    ASSERT_GE(FramesUntil([&] { return !map->isClearProcessing; }), 0);
    EXPECT_FLOAT_EQ(Fill(7), 1.0f);
    EXPECT_TRUE(NodeActive(8));
}

TEST_F(WorldMapTest, ThePortraitScreenShowsTheMapInsideIt) {
    Open(7, 720, 1280);
    glm::vec2 p;
    ASSERT_TRUE(ui.CenterOf("Canvas/WorldMap/Map/NextButton", p) ||
                ui.CenterOf("Canvas/WorldMap/Map/CloseButton", p));
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 720);
    // The current node is in the viewport.
    const glm::vec2 node = ScreenOf(map->nodes[7]->sceneObject());
    EXPECT_TRUE(
        map->scroll->sceneObject().GetComponent<engine::ui::RectTransform>()->ContainsScreenPoint(node));
    Snapshot("world_map_mid");
}

TEST(WorldMapContent, TheTemplateMatchesItsGenerator) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    // Two levels up from the fixtures directory. The macro must carry no trailing slash, since the
    // parent_path of a/b/ is a/b and would use up one level.
    const auto root = std::filesystem::path(RAMBLEWICK_TEST_FIXTURES_DIR).parent_path().parent_path();
    const std::string command =
        "python3 " + (root / "tools" / "worldmap" / "generate.py").string() + " --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(RectFill, AQuarterOfATwoHundredUnitBarCutsOneHundredFiftyFromTheRight) {
    engine::World world;
    engine::SceneObject& bar = world.CreateObject("Bar");
    auto& rt = bar.AddComponent<engine::ui::RectTransform>();
    rt.SetSizeDelta({200, 20});
    engine::SceneObject& fillObject = world.CreateObject("Fill", &bar);
    auto& fill = fillObject.AddComponent<engine::ui::RectTransform>();
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    RectFill& road = bar.AddComponent<RectFill>();
    road.fill.Reset(&fill);
    road.SetFillAmount(0.25f);
    // The fill is stretched over the bar, so offsetMax.x is measured from the bar's right edge:
    // -(1 - 0.25) * 200 = -150. Amounts are clamped to 0..1 first, so 1.7 gives 0 and -1 gives
    // -200, a fill of no width.
    EXPECT_FLOAT_EQ(fill.offsetMax().x, -150.0f);
    EXPECT_FLOAT_EQ(fill.offsetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(road.FillAmount(), 0.25f);
    road.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(fill.offsetMax().x, 0.0f);
    road.SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(fill.offsetMax().x, -200.0f);
    EXPECT_FLOAT_EQ(road.FillAmount(), 0.0f);
}

TEST(WorldMapFocus, ThePositionKeepsTheRoadHeadLeftOfCentreAndInsideTheContent) {
    EXPECT_FLOAT_EQ(WorldMapPopup::FocusPosition(0, 3000, 1000), 0.0f);
    EXPECT_FLOAT_EQ(WorldMapPopup::FocusPosition(3000, 3000, 1000), 1.0f);
    // 1500 / 3000 = 0.5, less 0.5 * (1000 / 3000) * 0.5 = 0.0833, gives about 0.4167.
    EXPECT_NEAR(WorldMapPopup::FocusPosition(1500, 3000, 1000), 0.5f - 0.5f * (1.0f / 3) * 0.5f, 1e-6);
    // A content of no width gives 0, where dividing by it would have no usable result.
    EXPECT_FLOAT_EQ(WorldMapPopup::FocusPosition(100, 0, 1000), 0.0f);
}

}  // namespace
}  // namespace Tollerby::Ui
