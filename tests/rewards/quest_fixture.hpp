#pragma once
// A building site with the time-attack quest: the crew fixture's game and station, a screen
// canvas holding the quest's marker and fail offer (from their template) over a bar, and the
// quest itself. The
// game counts as loaded; the station's blocks are finished by Skip where a test says so.

#include <gtest/gtest.h>

#include <string>

#include "building/crew_fixture.hpp"
#include "economy/upgrade_manager.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "rewards/time_attack_quest.hpp"
#include "rewards/time_attack_quest_marker.hpp"

namespace Tollerby::Rvs::quest_test {

class QuestTest : public Systems::crew_test::CrewTest {
protected:
    TimeAttackQuest* quest = nullptr;
    TimeAttackQuestMarker* marker = nullptr;
    Ui::ScalingRewardButton* failOffer = nullptr;
    engine::ui::RectTransform* bar = nullptr;

    void SetUp() override {
        CrewTest::SetUp();
        UpgradeManager::timeAttackReward = {10, 11, 13, 14, 16, 18, 20, 22, 25, 28, 31, 35, 39, 44, 49};
        Game::IsFullyLoading = true;

        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>();
        // A bar 400 wide; the marker's template stretches over it.
        engine::SceneObject& barObject = world.CreateObject("Bar", &canvas);
        bar = &barObject.AddComponent<engine::ui::RectTransform>();
        bar->SetSizeDelta({448, 68});
        const engine::Template* t = world.resources().LoadTemplate("Ui/TimeAttackQuestMarker");
        ASSERT_NE(t, nullptr);
        engine::InstantiateOptions options;
        options.parent = &barObject;
        engine::SceneObject* root = engine::Instantiate(world, *t, options);
        ASSERT_NE(root, nullptr);
        engine::SceneObject* markerObject = root->Find("Marker");
        ASSERT_NE(markerObject, nullptr);
        marker = markerObject->GetComponent<TimeAttackQuestMarker>();
        ASSERT_NE(marker, nullptr);
        engine::SceneObject* offerObject = root->Find("FailOffer");
        ASSERT_NE(offerObject, nullptr);
        failOffer = offerObject->GetComponent<Ui::ScalingRewardButton>();
        ASSERT_NE(failOffer, nullptr);

        engine::SceneObject& hud = world.CreateObject("Hud");
        hud.SetActive(false);
        quest = &hud.AddComponent<TimeAttackQuest>();
        quest->marker.Reset(marker);
        quest->failReward.Reset(failOffer);
        quest->estimateMultiplier = 1.0f;
        quest->coinChunkCount = 3;
        quest->totalCoinCount = 10;
        hud.SetActive(true);
    }

    // Seconds of game time, frame by frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool MarkerShown() const { return marker->sceneObject().activeSelf(); }
};

}  // namespace Tollerby::Rvs::quest_test
