/*
 * Runs the scene loader frame by frame in a small world and watches its gauge, its log lines and
 * what it leaves behind. The loader waits 20 frames, then reads and activates the named scenes one
 * after another, moves the marked objects into the base scene, and removes its own object at the
 * end. Frame counts are part of what is tested, so an extra frame of waiting in the loader breaks
 * several tests.
 */
#include "game/async_scene_loading.hpp"

#include <gtest/gtest.h>

#include "game/game_components.hpp"
#include "game/move_to_game_after_load.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;

struct LoaderFixture : ::testing::Test {
    engine::World world{engine::World::Options{1, std::string(RAMBLEWICK_TEST_FIXTURES_DIR) + "/content"}};
    AsyncSceneLoading* loader = nullptr;
    engine::ui::Image* gauge = nullptr;
    // Turns false once the loader's object is destroyed. The plain loader pointer does not, so a
    // test may read through it only while this still holds; the gauge sits on an object of its own
    // and stays readable.
    engine::Ref<engine::SceneObject> loaderObject;

    void SetUp() override {
        // The component types are registered before the scene is read, since objects in it carry
        // them: BaseMarked comes out with a MoveToGameAfterLoad.
        Tollerby::RegisterGameComponents(world.services().components());
        engine::Scene* base = world.scenes().LoadScene("GameWithLoad", false);
        ASSERT_NE(base, nullptr);
        world.SetActiveScene(*base);
        auto& gaugeObject = world.CreateObject("Gauge");
        gauge = &gaugeObject.AddComponent<engine::ui::Image>();
        auto& o = world.CreateObject("Loader");
        loaderObject.Reset(&o);
        loader = &o.AddComponent<AsyncSceneLoading>();
        loader->gauge.Reset(gauge);
    }
};

}  // namespace

TEST_F(LoaderFixture, GaugeRisesSceneByScene) {
    loader->SceneNames = {"LoadA", "LoadB", "LoadC"};
    std::vector<float> fills;
    // The limit of 60 only stops a loader that never ends. The last fill is taken after the frame
    // in which the loader went.
    for (int i = 0; i < 60 && loaderObject; ++i) {
        world.Frame(kDt);
        fills.push_back(gauge->fillAmount());
    }
    ASSERT_FALSE(loaderObject) << "the loader removes itself at the end";
    // The first 20 frames wait with the gauge at 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fills[static_cast<size_t>(i)], 0.0f) << i;
    // Then it never falls, passes 0.3 while the first scene reads, holds there while it
    // activates, reaches 1/3 and 2/3 and ends at 1.
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << i;
    auto has = [&](float v) {
        return std::any_of(fills.begin(), fills.end(), [v](float f) { return std::abs(f - v) < 1e-5f; });
    };
    EXPECT_TRUE(has(0.1f));
    EXPECT_TRUE(has(0.3f));
    EXPECT_TRUE(has(1.0f / 3.0f));
    EXPECT_TRUE(has(2.0f / 3.0f));
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    // Marked roots moved into the base scene with their children; the rest left with their scenes.
    for (const char* kept : {"KeptA/InnerA", "KeptB/InnerB", "KeptC/InnerC"}) {
        engine::SceneObject* o = world.Find(kept);
        ASSERT_NE(o, nullptr) << kept;
        EXPECT_EQ(o->scene()->name(), "GameWithLoad");
        // The object found is the inner child, so its parent is the root that carried the marker.
        EXPECT_EQ(o->parent()->GetComponent<MoveToGameAfterLoad>(), nullptr) << "markers are removed";
    }
    for (const char* dropped : {"DroppedA", "DroppedB", "DroppedC"}) EXPECT_EQ(world.Find(dropped), nullptr);
    EXPECT_EQ(world.FindScene("LoadA"), nullptr);
}

TEST_F(LoaderFixture, GaugeHoldsWhileASceneActivates) {
    loader->SceneNames = {"LoadA", "LoadB", "LoadC"};
    std::vector<float> progress;
    // Entry i is the state after frame i + 1. The values fit (scenes done + share of the current
    // one) / 3: a share of 0.3 gives 0.1, 0.9 gives 0.3, and a finished scene gives 1/3.
    for (int i = 0; i < 30; ++i) {
        world.Frame(kDt);
        progress.push_back(loader->progress);
    }
    // Frames 22-24 read the first scene (0.1, 0.2, 0.3); frame 25 sees it activated (1/3).
    EXPECT_NEAR(progress[21], 0.1f, 1e-5);
    EXPECT_NEAR(progress[23], 0.3f, 1e-5);
    EXPECT_NEAR(progress[24], 1.0f / 3.0f, 1e-5);
}

TEST_F(LoaderFixture, NoScenesEndsRightAfterTheWaitAndKeepsTheGaugeAtZero) {
    // With no scenes there is nothing to divide by, and the gauge has to stay at 0 instead of
    // becoming 0 / 0.
    loader->SceneNames = {};
    for (int i = 0; i < 20; ++i) world.Frame(kDt);
    EXPECT_FALSE(loader->theEnd);
    world.Frame(kDt);
    EXPECT_TRUE(loader->theEnd) << "the first frame after the wait";
    EXPECT_TRUE(loaderObject);
    world.Frame(kDt);
    EXPECT_FALSE(loaderObject) << "and it removes itself in the next";
    EXPECT_EQ(gauge->fillAmount(), 0.0f);
}

TEST_F(LoaderFixture, AMarkerInTheBaseSceneStaysAndLosesItsMarkerAtTheFirstFlush) {
    engine::SceneObject* base = world.Find("BaseMarked");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->GetComponent<MoveToGameAfterLoad>(), nullptr);
    loader->SceneNames = {"LoadA"};
    for (int i = 0; i < 30; ++i) world.Frame(kDt);
    // Looked up afresh after the frames, so the checks do not lean on a pointer taken before the
    // load.
    base = world.Find("BaseMarked");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->scene()->name(), "GameWithLoad");
    EXPECT_EQ(base->GetComponent<MoveToGameAfterLoad>(), nullptr);
}

TEST_F(LoaderFixture, LogLinesUseTheLoadTestFormatOnlyWhenAsked) {
    loader->SceneNames = {"LoadA"};
    engine::log::SetConsoleOutput(false);
    {
        engine::log::Capture quiet;
        for (int i = 0; i < 5; ++i) world.Frame(kDt);
        EXPECT_TRUE(quiet.Matching("LOADTEST:").empty());
    }
    // Switched on after five silent frames, which is why the first line below carries frame:6.
    loader->logToConsole = true;
    engine::log::Capture capture;
    for (int i = 0; i < 25; ++i) world.Frame(kDt);
    // Restored before the first ASSERT, which would leave the test on failure and keep the console
    // silent for later ones.
    engine::log::SetConsoleOutput(true);
    const auto lines = capture.Matching("LOADTEST:");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("LOADTEST: Wait On Start frame:6 time:", 0), 0u) << lines.front();
    EXPECT_EQ(capture.Matching("LOADTEST: Start load Scene:LoadA").size(), 1u);
    EXPECT_EQ(capture.Matching("LOADTEST: PreLoad Complete. try show Scene:LoadA").size(), 1u);
    EXPECT_EQ(capture.Matching("LOADTEST: Completely Load Scene:LoadA").size(), 1u);
    // The space after 0.3 is part of the match and keeps out longer numbers such as 0.33.
    EXPECT_EQ(capture.Matching("LOADTEST: nextScene:LoadA load:0.3 ").size(), 1u);
}
