// The whole game from the start-up loader on, played by the autoplay headless with a fixed
// frame time, seed and clock: stations in a row, and a run killed midway and started again on
// the same saved game.

#include "game/autoplay.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "building/super_worker.hpp"
#include "building/ufo.hpp"
#include "game/game_fixture.hpp"
#include "platform/app/frame_drawing.hpp"
#include "platform/core/random.hpp"
#include "rewards/bonus_money_assign.hpp"
#include "rewards/floating_ad.hpp"
#include "rewards/rv_manager.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "rewards/time_attack_quest.hpp"
#include "services/ad.hpp"
#include "services/recording_services.hpp"

namespace Tollerby::game_test {
namespace {

// One run of the game on a given store: a world of its own, booted from the loader scene, drawn
// every frame on the null device as a headless run is.
class GameRun {
public:
    explicit GameRun(std::shared_ptr<engine::IPreferenceStore> store,
                     std::shared_ptr<engine::services::ServiceSet> services = nullptr) {
        world = std::make_unique<engine::World>(engine::World::Options{11, ""});
        RegisterGameComponents(world->services().components());
        world->services().SetPreferences(std::move(store));
        if (services) world->services().InstallServices(std::move(services));
        world->SetClock(std::make_shared<FrameClock>(*world));
        ok = world->scenes().LoadScene("GameWithLoad", /*additive=*/false) != nullptr;
        autoplay = &world->CreateObject("Autoplay").AddComponent<Autoplay>();
        autoplay->report = [this](const std::string& line) { lines.push_back(line); };
        drawing = std::make_unique<engine::FrameDrawing>(*world, nullptr);
    }
    ~GameRun() {
        drawing.reset();
        world.reset();
    }

    void Frame() { world->Frame(kFrame); }
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::FrameDrawing> drawing;
    Autoplay* autoplay = nullptr;
    std::vector<std::string> lines;
    bool ok = false;
};

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetConsoleOutput(false); }
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
};

TEST_F(AutoplayTest, SixteenStationsInARowWrapToTheFirstTemplate) {
    GameRun run(store);
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.RunUntil([&] { return run.autoplay->finishedStations >= 16; }, 60 * 60 * 30));
    EXPECT_EQ(SaveState::Instance().level, 16);
    // Every frame went through the renderer and the HUD's draw list.
    const engine::FrameDrawing::Totals& drawn = run.drawing->totals();
    EXPECT_EQ(drawn.frames, run.world->time().frameCount);
    EXPECT_GT(drawn.drawCalls, static_cast<uint64_t>(drawn.frames));
    EXPECT_GT(drawn.uiCommands, static_cast<uint64_t>(drawn.frames));
    ASSERT_EQ(run.lines.size(), 16u);
    const int n = Game::StationCount();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(run.lines[static_cast<size_t>(i)]);
        EXPECT_NE(run.lines[static_cast<size_t>(i)].find("station done: level " + std::to_string(i + 1) +
                                                         ", station " + std::to_string(i % n) + ","),
                  std::string::npos);
    }
    // Every claim paid its crystals and was written.
    EXPECT_GT(Manager::Gem(), 0);
    const std::string stored = store->GetString(std::string(SaveState::SaveKey), "");
    EXPECT_EQ(SaveState::FromStoredText(stored).level, 16);
}

TEST_F(AutoplayTest, ThreeStationsTakingEveryOfferPayEachRewardOnce) {
    engine::log::Capture log;
    testing_support::RecordingServices services;  // never started: the events stay queued
    GameRun run(store, services.set);
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.RunUntil([] { return Game::IsFullyLoading && Game::Instance->rvs; }, 120));
    RvManager& offers = *Game::Instance->rvs;
    // Offers come often here, so each shows within the three builds.
    offers.minInterval = 2.0f;
    std::map<std::string, int> taken;
    for (RvManager::Rv& rv : offers.rvs) {
        rv.interval = {1.0f, 3.0f};
        offers.ReadyButtonAppear(rv);
        const std::string name = rv.button->sceneObject().name();
        rv.button->reward.AddListener([&taken, name] { ++taken[name]; });
    }
    engine::SceneObject* drift = run.world->Find("Hud/Safe/Offers/BonusDrift");
    ASSERT_NE(drift, nullptr);
    auto* floating = drift->GetComponent<Rvs::FloatingAd>();
    auto* bonus = drift->GetComponent<Rvs::BonusMoneyAssign>();
    int64_t bonusDue = 0;
    floating->offer->reward.AddListener([&] {
        ++taken["BonusMoney"];
        bonusDue += bonus->Amount();  // what this taking paid: the same frame's income
    });

    int32_t driftedAt = -1;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            // The bonus drifts down once a build.
            const Game* game = Game::Instance;
            if (game->state == Game::State::Building && driftedAt != SaveState::Instance().level) {
                driftedAt = SaveState::Instance().level;
                floating->Play();
            }
            return run.autoplay->finishedStations >= 3;
        },
        60 * 60 * 10));
    // The last boosts run out.
    run.RunUntil([] { return Manager::IncomeBoost.Count() == 1 && Manager::SpeedBoost.Count() == 1; },
                 60 * 90);

    for (const char* name : {"IncomeBoost", "SpeedBoost", "SuperWorker", "UFO", "BonusMoney"})
        EXPECT_GE(taken[name], 1) << name << " was offered and taken";
    const GameState& state = GameState::Of(*run.world);
    EXPECT_EQ(state.incomeBoost.index, taken["IncomeBoost"]) << "one income boost a taking";
    EXPECT_EQ(state.speedBoost.index, taken["SpeedBoost"]) << "one speed boost a taking";
    EXPECT_EQ(Manager::IncomeBoost.Count(), 1) << "every boost ended";
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1);
    // Each run of a special builder reports itself once (the hub keeps them queued here).
    int superRuns = 0, ufoRuns = 0;
    for (const Ad::LogEv& e : Ad::Instance->logQueue()) {
        superRuns += e.name == "CallSuper";
        ufoRuns += e.name == "CallUfo";
    }
    EXPECT_EQ(superRuns, taken["SuperWorker"]) << "the super worker came once a taking";
    EXPECT_EQ(ufoRuns, taken["UFO"]) << "the UFO came once a taking";
    EXPECT_EQ(bonus->totalPaid, bonusDue) << "each bonus paid once";
    // The special builders built blocks of their own, and no block was finished (and paid) twice.
    const Systems::WorkerManager& crew = *Game::Instance->workers;
    EXPECT_GT(crew.superWorker->BlocksBuilt(), 0);
    EXPECT_GT(crew.ufo->BlocksBuilt(), 0);
    EXPECT_TRUE(log.Matching("reported finished twice").empty());
    EXPECT_FALSE(Rvs::TimeAttackQuest::QuestEnabled) << "no quest outlives its station";
}

TEST_F(AutoplayTest, AKilledRunResumesTheHalfBuiltStationLosingAtMostTenSeconds) {
    // Where the live game stood, frame by frame, until the kill.
    struct Progress {
        double time;
        int32_t level;
        int32_t blocks;
    };
    std::vector<Progress> history;
    engine::Random pick(2024);
    const int killFrame = 60 * 60 + static_cast<int>(pick.Range(0, 60 * 60));
    {
        GameRun run(store);
        ASSERT_TRUE(run.ok);
        for (int f = 0; f < killFrame; ++f) {
            run.Frame();
            const SaveState& s = SaveState::Instance();
            history.push_back({run.world->time().time, s.level, s.buildingBlockCount});
        }
        // Killed: no pause, no quit, nothing written beyond what the store already holds.
    }
    const SaveState stored = SaveState::FromStoredText(store->GetString(std::string(SaveState::SaveKey), ""));
    const double killTime = history.back().time;
    double storedAt = -1.0;
    for (const Progress& p : history)
        if (p.level == stored.level && p.blocks == stored.buildingBlockCount) storedAt = p.time;
    ASSERT_GE(storedAt, 0.0) << "the stored progress was never the live one";
    EXPECT_GE(storedAt, killTime - Game::kSaveInterval - kFrame) << "killed at " << killTime;

    GameRun again(store);
    ASSERT_TRUE(again.ok);
    ASSERT_TRUE(again.RunUntil([] { return Game::IsFullyLoading; }, 120));
    Game* game = Game::Instance;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(SaveState::Instance().level, stored.level);
    if (stored.buildingBlockCount > 0) {
        EXPECT_EQ(game->state, Game::State::Building);
        ASSERT_TRUE(game->stations && game->stations->current);
        Systems::Station* site = game->stations->current.get();
        // The build's first pass hands blocks to the crew before the saved ones are completed:
        // near the end of a station those are the last ones, which the crew then builds itself.
        if (site->DoneCount() != stored.buildingBlockCount) {
            EXPECT_LT(site->DoneCount(), stored.buildingBlockCount);
            EXPECT_FALSE(site->HasUnreadyUnit()) << "short only by the blocks in the crew's hands";
            EXPECT_TRUE(
                again.RunUntil([&] { return site->DoneCount() >= stored.buildingBlockCount; }, 60 * 10));
        }
        EXPECT_GE(site->DoneCount(), stored.buildingBlockCount) << "of " << site->Count();
    }
}

// Between the claim and the next build the record is on the next level with nothing built: a
// quit or a crash during the ride must resume the next station empty.
TEST_F(AutoplayTest, DuringTheRideTheRecordHoldsNoBlocksOfTheFinishedStation) {
    GameRun run(store);
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.RunUntil([] { return Game::IsFullyLoading; }, 120));
    int32_t level = SaveState::Instance().level;
    bool riding = false;
    int rideFrames = 0;
    for (int f = 0; f < 60 * 60 * 3 && run.autoplay->finishedStations < 3; ++f) {
        run.Frame();
        const SaveState& s = SaveState::Instance();
        if (s.level != level) riding = true, level = s.level;
        if (riding && Game::Instance->workers->Building) riding = false;
        if (!riding) continue;
        ++rideFrames;
        ASSERT_EQ(s.buildingBlockCount, 0) << "level " << s.level << ", frame " << f;
    }
    EXPECT_GE(run.autoplay->finishedStations, 3);
    EXPECT_GT(rideFrames, 60) << "the rides were watched";
    EXPECT_EQ(SaveState::FromStoredText(store->GetString(std::string(SaveState::SaveKey), "")).level, level);
}

}  // namespace
}  // namespace Tollerby::game_test
