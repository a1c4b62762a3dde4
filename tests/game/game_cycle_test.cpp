// The cycle with the supporters: they wait on the train while it runs, leave it when the build
// starts, and the leave reports how many of each kind there are. And the time-attack quest,
// which the cycle tells when a build starts and when its last block is done.

#include <gtest/gtest.h>

#include "building/medivac_drone.hpp"
#include "building/megaphone_man.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker_dog.hpp"
#include "game/game_fixture.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/time_attack_quest.hpp"
#include "rewards/time_attack_quest_marker.hpp"
#include "services/ad.hpp"
#include "services/recording_services.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::game_test {
namespace {

// Constructed before the world and gone after it: the world's service hub talks to it.
struct RecordedServices {
    testing_support::RecordingServices rec;
};

class GameCycleTest : public RecordedServices, public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world.services().InstallServices(rec.set);
    }
    // The hub up, so that events reach the recording services.
    void BringUpHub() {
        Frame();
        rec.CompleteSocialInit();
        Frame();
        rec.CompleteDependencyCheck(engine::services::DependencyStatus::Available);
        Frames(3);
    }
    std::vector<Systems::Supporter*> Everyone(const Systems::SupporterManager& crew) const {
        std::vector<Systems::Supporter*> all;
        for (const auto& d : crew.dogs) all.push_back(d.get());
        for (const auto& m : crew.megaphones) all.push_back(m.get());
        for (const auto& d : crew.drones) all.push_back(d.get());
        return all;
    }
};

TEST_F(GameCycleTest, SupportersLeaveTheTrainWhenTheBuildStartsAndTheLeaveReportsTheirCounts) {
    SavedRecord([](SaveState& s) {
        s.supportersCount.Set(SupporterKind::WorkerDog, 3);
        s.supportersCount.Set(SupporterKind::MegaphoneMan, 2);
        s.supportersCount.Set(SupporterKind::MedivacDrone, 1);
    });
    world.CreateObject("Ad").AddComponent<Ad>();
    ASSERT_TRUE(Boot());
    BringUpHub();
    Systems::SupporterManager* crew = game->workers->supporters.get();
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->dogs.size(), 3u);
    EXPECT_EQ(crew->megaphones.size(), 2u);
    EXPECT_EQ(crew->drones.size(), 1u);
    for (Systems::Supporter* s : Everyone(*crew)) EXPECT_TRUE(s->Boarded()) << "on the train while it runs";

    ASSERT_TRUE(RunToBuilding());
    for (Systems::Supporter* s : Everyone(*crew)) EXPECT_FALSE(s->Boarded()) << "out once the build starts";

    game->workers->Skip(Current()->Count(), false, false, false);
    Ui::BuildClaimPopup* claim = game->ui->buildClaimPopup.get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(RunUntil([&] { return claim->isOpen(); }, 60 * 60));
    for (Systems::Supporter* s : Everyone(*crew)) EXPECT_TRUE(s->Boarded()) << "back before the claim";
    rec.journal.clear();
    claim->Claim();
    ASSERT_TRUE(RunUntil([&] { return game->state == Game::State::Leaving; }, 60 * 60));
    Frames(2);

    bool reported = false;
    for (const auto& call : rec.Calls("social.LogAppEvent")) {
        if (call.name != "BuildFinish") continue;
        reported = true;
        const auto* dogs = call.parameters.Find("dogCount");
        const auto* megaphones = call.parameters.Find("megaphoneCount");
        const auto* drones = call.parameters.Find("droneCount");
        ASSERT_TRUE(dogs && megaphones && drones);
        EXPECT_EQ(std::get<int32_t>(*dogs), 3);
        EXPECT_EQ(std::get<int32_t>(*megaphones), 2);
        EXPECT_EQ(std::get<int32_t>(*drones), 1);
    }
    EXPECT_TRUE(reported) << "BuildFinish went out when the train left";
}

TEST_F(GameCycleTest, ASupporterWonDuringABuildComesOutAtOnceAndOneWonWhileRunningWaits) {
    ASSERT_TRUE(Boot());
    Systems::SupporterManager* crew = game->workers->supporters.get();
    ASSERT_NE(crew, nullptr);
    EXPECT_TRUE(crew->dogs.empty());
    game->ui->AddSupporter(SupporterKind::MedivacDrone);  // the panel applies the new count
    ASSERT_EQ(crew->drones.size(), 1u);
    EXPECT_TRUE(crew->drones[0]->Boarded()) << "won while the train runs: waits on it";

    ASSERT_TRUE(RunToBuilding());
    EXPECT_FALSE(crew->drones[0]->Boarded());
    game->ui->AddSupporter(SupporterKind::WorkerDog);
    ASSERT_EQ(crew->dogs.size(), 1u);
    EXPECT_FALSE(crew->dogs[0]->Boarded()) << "won during the build: out at once";
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), 1);
}

TEST_F(GameCycleTest, TheQuestOfTheFirstStationIsSetByTheCrewsPaceAndAWinPaysItsCrystals) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Rvs::TimeAttackQuest* quest = game->ui->timeAttackQuest.get();
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(quest->marker.get(), nullptr);
    EXPECT_TRUE(quest->Watching()) << "the build started the watch";
    Systems::Station& site = *Current();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Rvs::TimeAttackQuest::QuestEnabled); }, 60 * 95));
    const int32_t target = quest->marker->targetBlocks();
    EXPECT_GT(target, site.DoneCount());
    EXPECT_LT(target, site.Count());
    // The crew is helped to the target; the crystals fly to the counter and count on arrival.
    const int64_t before = Manager::Gem();
    game->workers->Skip(target - site.DoneCount(), false, false, false);
    ASSERT_TRUE(RunUntil([&] { return quest->paid() > 0 && !quest->Paying(); }, 600));
    EXPECT_FALSE(Rvs::TimeAttackQuest::QuestEnabled);
    EXPECT_EQ(quest->paid(), quest->reward);
    ASSERT_TRUE(RunUntil([&] { return Manager::Gem() - before >= quest->reward; }, 600));
    Seconds(2);
    EXPECT_EQ(Manager::Gem() - before, quest->reward) << "the quest's crystals are its reward";

    // The last block ends the quest's part in the build.
    game->workers->Skip(site.Count(), false, false, false);
    Frames(2);
    EXPECT_FALSE(quest->Watching());
    EXPECT_FALSE(quest->marker->sceneObject().activeSelf());
}

}  // namespace
}  // namespace Tollerby::game_test
