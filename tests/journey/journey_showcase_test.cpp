/*
 * Runs the showcase scene and watches it from outside. After a short mouse drag that must turn the
 * camera, the test steps the world until the director has counted two stops, gathering the biomes,
 * trains and states it meets, the top speed and the largest amount of scenery. These are judged
 * after the ride, so the test does not depend on the frame in which a thing happens.
 */
#include "journey/journey_showcase.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "journey/biome_manager.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/chunk_recycler.hpp"
#include "journey/deco.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/train.hpp"
#include "journey/train_manager.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/game_scene_world.hpp"

namespace Tollerby::BuildHelper {
namespace {

// The showcase scene drives the journey end to end: every biome in turn, a stop in the station
// form, the other train, and off again at full speed. Built from the real content.
TEST(JourneyShowcaseTest, TheTrainRidesThroughEveryBiomeStopsChangesTrainAndLeaves) {
    // Lives outside the inner block, so it can be searched after the scene is gone and a save made
    // during the teardown would show too.
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    {
        // Declared before the scene, so errors logged while loading it count as well.
        engine::log::Capture log;
        testing_support::GameSceneWorld scene(prefs);
        engine::World& world = scene.world;
        ASSERT_TRUE(scene.Load("JourneyShowcase"));
        scene.Frames(1);
        JourneyShowcase* showcase = scene.Find<JourneyShowcase>("Director");
        ASSERT_NE(showcase, nullptr);
        std::set<int32_t> biomesSeen;
        std::set<std::string> trainsSeen;
        std::set<Game::State> statesSeen;
        float fastest = 0.0f;
        bool stoodInStationForm = false;
        size_t mostScenery = 0;
        // A mouse drag to the right turns the view while the train runs.
        for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
        CamPivot* cam = Game::Instance->cam.get();
        ASSERT_NE(cam, nullptr);
        const float yaw = cam->Rotation();
        // One step of the mouse: press is 1 to push the button, -1 to let go and 0 to leave it as
        // it is; the frame at the end lets the scene react.
        auto input = [&](glm::vec2 at, int press) {
            world.input().BeginFrame();
            world.input().SetMousePosition(at);
            if (press > 0) world.input().PressMouse(0);
            if (press < 0) world.input().ReleaseMouse(0);
            world.Frame(1.0 / 60);
        };
        input({300, 300}, 1);
        input({500, 300}, 0);
        input({500, 300}, -1);
        EXPECT_GT(cam->Rotation(), yaw + 1.0f);
        EXPECT_LE(cam->Rotation(), cam->yMax);
        world.input().BeginFrame();
        // At most 60 * 90 = 5400 frames, or 90 seconds of scene time, so a stuck ride ends in a
        // failed check and not in an endless loop.
        for (int i = 0; i < 60 * 90 && showcase->stops < 2; ++i) {
            world.Frame(1.0 / 60);
            Game* game = Game::Instance;
            ASSERT_NE(game, nullptr);
            // Frames in which the managers or the current train are not linked are skipped, as the
            // lines below read through them.
            if (!game->decos || !game->trains || !game->trains->current) continue;
            biomesSeen.insert(game->decos->biomeIndex);
            trainsSeen.insert(game->trains->current->sceneObject().name());
            statesSeen.insert(showcase->state);
            fastest = std::max(fastest, game->decos->recycler->speed);
            mostScenery = std::max(mostScenery, game->decos->decos.size());
            if (showcase->state == Game::State::Building) {
                EXPECT_EQ(game->decos->recycler->speed, 0.0f);
                // One such frame is enough, as the clip may still be playing in other frames of
                // the stop.
                stoodInStationForm |= !game->trains->current->anim->IsPlaying();
            }
        }
        EXPECT_EQ(log.CountErrors(), 0u);
        EXPECT_EQ(showcase->stops, 2);
        EXPECT_EQ(biomesSeen, (std::set<int32_t>{0, 1, 2}));
        EXPECT_EQ(trainsSeen, (std::set<std::string>{"SteamTrain", "ModernTrain"}));
        EXPECT_EQ(statesSeen.size(), 4u) << "running, braking, building and leaving";
        EXPECT_FLOAT_EQ(fastest, 16.0f) << "the modern train's full speed";
        EXPECT_TRUE(stoodInStationForm);
        EXPECT_GT(mostScenery, 200u) << "the road is full of scenery";
    }
    EXPECT_FALSE(prefs->HasKey(std::string(SaveState::SaveKey))) << "the showcase never saves";
}

}  // namespace
}  // namespace Tollerby::BuildHelper
