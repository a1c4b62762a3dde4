// The authored trains: each template makes a Train with every anchor point, both clips are
// there and every track of them reaches a part of the model.

#include <gtest/gtest.h>

#include "game/game_components.hpp"
#include "journey/train.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {
namespace {

class TrainTemplatesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TrainTemplatesTest, TheTemplateMakesAWholeTrainWhoseClipsPlay) {
    engine::log::SetConsoleOutput(false);
    engine::log::Capture log;
    engine::World world;
    RegisterGameComponents(world.services().components());
    const engine::Template* tmpl = world.resources().LoadTemplate(std::string("Prefab/trains/") + GetParam());
    ASSERT_NE(tmpl, nullptr);
    engine::SceneObject* object = engine::Instantiate(world, *tmpl);
    ASSERT_NE(object, nullptr);
    Train* train = object->GetComponent<Train>();
    ASSERT_NE(train, nullptr);
    for (auto* anchor : {&train->superWorkerPoint, &train->packageIndicatorWorldPivot, &train->workerHome,
                         &train->deposit, &train->depositStand, &train->leftWaypoint0, &train->leftWaypoint1,
                         &train->rightWaypoint0, &train->rightWaypoint1})
        EXPECT_TRUE(*anchor);
    ASSERT_TRUE(train->anim);
    EXPECT_TRUE(train->anim->HasClip(train->runClip));
    EXPECT_TRUE(train->anim->HasClip(train->transformClip));
    EXPECT_GT(train->fullSpeed, 0.0f);
    // The station form, then back, then running: every track binds.
    train->JustTransform();
    world.Frame(1.0 / 60);
    train->anim->SetSpeed(train->transformClip, -1.0f);
    train->anim->Play(train->transformClip);
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
    train->anim->Play(train->runClip);
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    EXPECT_TRUE(train->anim->IsPlaying(train->runClip)) << "the run clip loops";
    EXPECT_EQ(log.CountErrors(), 0u);
    // The deposit and its stand on the site's side (+z) of the track, an approach segment along
    // either side of the train.
    const float track = object->transform().position().z;
    EXPECT_GT(train->PointOf(train->deposit).z, track + 1.5f);
    EXPECT_GT(train->PointOf(train->depositStand).z, train->PointOf(train->deposit).z);
    for (auto* left : {&train->leftWaypoint0, &train->leftWaypoint1})
        EXPECT_LT(train->PointOf(*left).z, track - 1.5f);
    for (auto* right : {&train->rightWaypoint0, &train->rightWaypoint1})
        EXPECT_GT(train->PointOf(*right).z, track + 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Trains, TrainTemplatesTest, ::testing::Values("SteamTrain", "ModernTrain"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace Tollerby::Systems
