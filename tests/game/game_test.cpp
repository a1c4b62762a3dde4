/*
 * Plays the real game scene, in most tests with the HUD, from start-up through building and
 * claiming to saving. A test may store a record, then Boot loads the scenes and RunToBuilding
 * stops the train at a station. From there keys, pointer, clicks or direct calls drive the game,
 * and frames must run for their effects to show before the state, the record and the counters are
 * checked. SavedRecord has to come before Boot, since the record is read as the game starts. Tests
 * that boot more than once unload both scenes, run a frame and drop the live record between
 * rounds.
 */
#include "game/game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "building/package_spawner.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker.hpp"
#include "economy/timed_income_boost.hpp"
#include "game/game_fixture.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/train.hpp"
#include "platform/ui/ui_script.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/rv_boost_popup.hpp"
#include "ui/appear_ui.hpp"
#include "ui/popup.hpp"
#include "ui/ui_manager.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby::game_test {
namespace {

using State = Game::State;

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(GameTest, FreshRecordStartsRunningAndBrakesAtTheFirstStation) {
    ASSERT_TRUE(Boot());
    // At full speed from the first frame, the in-game panels hidden, the stop button shown.
    ASSERT_NE(game->train(), nullptr);
    EXPECT_FLOAT_EQ(game->train()->Speed(), game->train()->fullSpeed);
    EXPECT_FALSE(game->ui->inGame->sceneObject().activeSelf());
    Frames(2);
    EXPECT_EQ(game->state, State::Running);
    EXPECT_TRUE(game->ui->stopBtn->sceneObject().activeInHierarchy());
    // Two seconds with no input: the train must not brake by itself. RunToBuilding then presses
    // the stop button.
    Frames(120);
    EXPECT_EQ(game->state, State::Running) << "the train runs until the player stops it";
    ASSERT_TRUE(RunToBuilding());
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->sceneObject().name(), "Meadow01");
    EXPECT_EQ(Game::Station(), 0);
    EXPECT_TRUE(game->workers->Building);
}

TEST_F(GameTest, ResumeCompletesTheSavedBlocksWithoutPaying) {
    SavedRecord([](SaveState& s) {
        // A record with blocks already done makes the game start in Building, at the station,
        // instead of Running.
        s.buildingBlockCount = 37;
        s.money = 500;
    });
    ASSERT_TRUE(Boot());
    EXPECT_EQ(game->state, State::Building);
    ASSERT_NE(Current(), nullptr);
    // Checked straight after Boot, before the crew has had time to add blocks of its own to the
    // 37.
    EXPECT_EQ(Current()->DoneCount(), 37);
    EXPECT_EQ(Manager::Money(), 500);
    // The camera frames the station in the first building frame.
    Frames(1);
    EXPECT_TRUE(game->buildCamFocused);
}

// Meadow01, the first station, has 94 blocks: its quarter marks are at 23, 46 and 69 (92 / 4).
constexpr int32_t kFirstStationBlocks = 94;

// The first station's marks grant, in order: a worker dog, five crystals, a megaphone man.
struct QuarterCase {
    const char* name;
    int32_t blocks;
};
// gtest finds this overload through the namespace of QuarterCase and prints the case's name
// instead of its raw bytes.
void PrintTo(const QuarterCase& c, std::ostream* os) {
    *os << c.name;
}

class GameResumeOnAQuarter : public GameTest, public ::testing::WithParamInterface<QuarterCase> {};

// A player who quits on a mark and comes back finds the mark reached, not paid a second time.
TEST_P(GameResumeOnAQuarter, TheMarkIsShownReachedAndNotPaidAgain) {
    const QuarterCase& c = GetParam();
    SavedRecord([&](SaveState& s) {
        s.buildingBlockCount = c.blocks;
        s.gem = 40;
        // Both supporters and the 40 crystals are in the record for every case, even where the
        // megaphone mark is still ahead. The expected values are then the same for all three, and
        // a second payment would show as a count of 2 or as 45 crystals.
        s.supportersCount.Set(SupporterKind::WorkerDog, 1);
        s.supportersCount.Set(SupporterKind::MegaphoneMan, 1);
    });
    ASSERT_TRUE(Boot());
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->Count(), kFirstStationBlocks);
    EXPECT_EQ(Current()->DoneCount(), c.blocks);
    Seconds(3.0);  // long enough for granted crystals to reach the counter
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), 1);
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::MegaphoneMan), 1);
    EXPECT_EQ(game->workers->supporters->dogs.size(), 1u);
    EXPECT_EQ(game->workers->supporters->megaphones.size(), 1u);
    EXPECT_EQ(Manager::Gem(), 40);
    // The markers up to this one are gone from the bar, as they were when the mark was reached.
    const int reached = c.blocks * 4 / (4 * (kFirstStationBlocks / 4));
    // With 94 / 4 = 23, reached is 23 * 4 / 92 = 1, 46 * 4 / 92 = 2 or 69 * 4 / 92 = 3. Markers
    // with an index below it must be hidden, so at 69 blocks none of the three is left.
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(game->ui->progressRewards[static_cast<size_t>(m)]->activeSelf(), m >= reached)
            << "marker " << m;
}

INSTANTIATE_TEST_SUITE_P(FirstStation, GameResumeOnAQuarter,
                         ::testing::Values(QuarterCase{"AtTheWorkerDogMark", 23},
                                           QuarterCase{"AtTheCrystalMark", 46},
                                           QuarterCase{"AtTheMegaphoneMark", 69}),
                         [](const ::testing::TestParamInfo<QuarterCase>& param) {
                             // gtest builds the test's name from this string, which must be unique
                             // and hold only letters, digits and underscores; that is why the case
                             // names have no spaces.
                             return std::string(param.param.name);
                         });

TEST_F(GameTest, AMarkReachedAfterAResumeIsPaidOnce) {
    // One block short of the first mark at 23, so the resume itself must grant nothing and the
    // crew's next block must.
    SavedRecord([](SaveState& s) { s.buildingBlockCount = 22; });
    ASSERT_TRUE(Boot());
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), 0);
    ASSERT_TRUE(RunUntil([&] { return Current()->DoneCount() >= 23; }, 60 * 60));
    // An exact 23 shows that the wait ended on the mark itself, so the grant checked next came
    // with that block and not with a later one.
    EXPECT_EQ(Current()->DoneCount(), 23) << "the crew builds one block at a time here";
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), 1);
    // Three more blocks give a repeated payment the chance to show.
    ASSERT_TRUE(RunUntil([&] { return Current()->DoneCount() >= 26; }, 60 * 60));
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), 1);
}

// Near the end of a station the crew cannot take blocks that the resume still has to complete:
// the record holds at least the resumed count from the first frame to the last block, so a
// crash at any moment loses none of them.
TEST_F(GameTest, TheRecordNeverHoldsFewerBlocksThanTheResumeFound) {
    // 94 - 2 = 92 blocks done, which leaves two blocks for a crew of six and two dogs.
    constexpr int32_t kResumed = kFirstStationBlocks - 2;
    SavedRecord([](SaveState& s) {
        s.buildingBlockCount = kResumed;
        s.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 5);  // a crew of six
        s.supportersCount.Set(SupporterKind::WorkerDog, 2);
    });
    ASSERT_TRUE(Boot());
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->DoneCount(), kResumed);
    int32_t lowest = Save().buildingBlockCount;
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil calls this before each frame and once more after the last, and the sample
            // is taken before IsDone is asked. The record is therefore read at every frame
            // boundary after Boot, the one with the last block included.
            lowest = std::min(lowest, Save().buildingBlockCount);
            return Current()->IsDone();
        },
        60 * 60));
    // Equality proves two things: the record already held 92 when sampling began, and it never
    // dropped below that while blocks were being carried.
    EXPECT_EQ(lowest, kResumed);
    EXPECT_EQ(Save().buildingBlockCount, kFirstStationBlocks);
}

TEST_F(GameTest, BadSavedValuesAreMendedWithOneLineEach) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t blocks;
        int32_t expectLevel;
        const char* line;
    };
    const Case cases[] = {
        {"negative level", -4, 0, 0, "is negative"},
        {"block count beyond the station", 0, 100000, 0, "is more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of the earlier boot out of this case's
        // count.
        engine::log::Capture capture;
        SavedRecord([&](SaveState& s) {
            s.level = c.level;
            s.buildingBlockCount = c.blocks;
        });
        ASSERT_TRUE(Boot());
        EXPECT_EQ(Save().level, c.expectLevel);
        EXPECT_EQ(capture.Matching(c.line).size(), 1u);
        if (c.blocks > 0) {
            // Every block is done at once but the one the first builder already carries.
            ASSERT_NE(Current(), nullptr);
            EXPECT_GE(Current()->DoneCount(), Current()->Count() - 1);
            EXPECT_TRUE(RunUntil([&] { return Current()->IsDone(); }, 60 * 30));
        }
        world.scenes().UnloadScene("Game");
        world.scenes().UnloadScene("Ui");
        Frames(1);
        // Drops the live record. Otherwise the next Boot could go on with this case's mended
        // values instead of reading the record that SavedRecord stores.
        SaveState::Transient(nullptr);
    }
}

TEST_F(GameTest, ASavedBoostLongerThanTheAuthoredCapIsHeldAtItOnStart) {
    // The boost would end 20,000 seconds from now, which is beyond the popup's cap.
    SavedRecord([](SaveState& s) { s.rvBoostEndTime = static_cast<int32_t>(kNow) + 20000; });
    ASSERT_TRUE(Boot());
    ASSERT_NE(game->ui->rvBoostPopup.get(), nullptr) << "the HUD links its boost popup";
    const int32_t cap = game->ui->rvBoostPopup->Cap();
    const int32_t left = TimedIncomeBoost::Remaining();
    // The upper bound shows that the cap was applied. The lower one allows for a whole second lost
    // to the frames run since the HUD's start, and fails if the boost was cut further or dropped.
    EXPECT_LE(left, cap);
    EXPECT_GE(left, cap - 1) << "held at the cap from the HUD's start, a few frames ago";
}

TEST_F(GameTest, AMissingManagerIsNamedOnceAfterTenSecondsAndTheScreenSaysSo) {
    engine::log::Capture capture;
    SavedRecord([](SaveState&) {}, 3600);
    // The game scene alone: the HUD never registers.
    ASSERT_TRUE(world.scenes().LoadScene("Game", /*additive=*/false));
    Seconds(9.9);
    EXPECT_TRUE(capture.Matching("could not start").empty());
    // Carries the clock from 9.9 to 14.9 seconds, well past the limit of ten, so a message
    // repeated every frame would be counted many times.
    Seconds(5.0);
    EXPECT_EQ(capture.Matching("could not start: the HUD (UiManager) never registered").size(), 1u);
    EXPECT_FALSE(Game::IsFullyLoading);
    engine::SceneObject* screen = world.Find("StartFailure");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->activeSelf());
    // SavedRecord set the counter back to 0 after its own write, so this covers the whole failed
    // start, including the time at which a running game makes its first periodic save.
    EXPECT_EQ(store->saves, 0) << "a game that never started leaves the saved record alone";
}

// ---- station index ----------------------------------------------------------------------------

class TwelveStations final : public ICatalogueCounts {
public:
    int32_t StationLength() const override { return 12; }
    int32_t TierCount() const override { return 1; }
    int32_t BiomeCount() const override { return 3; }
};

TEST(GameStationIndex, ClampStationMapsEveryIntegerIntoTheTemplates) {
    engine::World world;  // the saved record is the world's
    TwelveStations twelve;
    UpgradeManager::SetCounts(&twelve);
    // Indexes wrap at both ends: 12 becomes 0 and 25 becomes 1, while -1 becomes 11. For -13 a
    // plain % 12 gives -1 in C++, so the result has to be lifted by 12 to reach 11.
    const std::pair<int32_t, int32_t> cases[] = {{-1, 11}, {12, 0}, {-13, 11}, {0, 0}, {11, 11}, {25, 1}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Game::ClampStation(in), out) << in;
    auto record = std::make_shared<SaveState>();
    // The saved level may run past the last template. Station() wraps it on reading, so level 12
    // plays template 0 again.
    record->level = 12;
    SaveState::Transient(record);
    EXPECT_EQ(Game::Station(), 0);
}

// ---- guards -----------------------------------------------------------------------------------

TEST_F(GameTest, CallbacksOutsideTheirStateDoNothing) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    const int32_t level = Save().level;
    struct Case {
        const char* name;
        State in;
        void (Game::*call)();
    };
    const Case cases[] = {
        {"BrakeCallback in Building", State::Building, &Game::BrakeCallback},
        {"BrakeCallback in Braking", State::Braking, &Game::BrakeCallback},
        {"BrakeCallback in Leaving", State::Leaving, &Game::BrakeCallback},
        {"SudoBrake in Braking", State::Braking, &Game::SudoBrake},
        {"SudoBrake in Building", State::Building, &Game::SudoBrake},
        {"StoppedCallback in Running", State::Running, &Game::StoppedCallback},
        {"StoppedCallback in Building", State::Building, &Game::StoppedCallback},
        {"StoppedCallback in Leaving", State::Leaving, &Game::StoppedCallback},
        {"BuildFinishedCallback in Running", State::Running, &Game::BuildFinishedCallback},
        {"BuildFinishedCallback in Braking", State::Braking, &Game::BuildFinishedCallback},
        {"BuildFinishedCallback in Leaving", State::Leaving, &Game::BuildFinishedCallback},
        {"TrainRunCallback in Running", State::Running, &Game::TrainRunCallback},
        {"TrainRunCallback in Braking", State::Braking, &Game::TrainRunCallback},
        {"TrainRunCallback in Building", State::Building, &Game::TrainRunCallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set directly, without the transition that leads to it, so each callback
        // meets a state it must refuse while a real station is in place.
        game->state = c.in;
        (game->*c.call)();
        // Three frames give a delayed effect the time to appear; a callback that acted would
        // change the state or, at the end of a build, the level.
        Frames(3);
        EXPECT_EQ(game->state, c.in);
        EXPECT_EQ(Save().level, level);
    }
}

// ---- the cycle --------------------------------------------------------------------------------

TEST_F(GameTest, AFinishedStationIsClaimedAndTheNextOneBuilt) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    const int64_t gems = Manager::Gem();
    // Completes the whole station at once, so the test does not wait for 94 blocks to be carried.
    game->workers->Skip(Current()->Count(), false, false, false);
    // The station's claim popup opens once the crew is on board; the player takes the reward.
    Ui::BuildClaimPopup* claim = game->ui->buildClaimPopup.get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(RunUntil([&] { return claim->isOpen(); }, 60 * 60));
    // An open popup has not moved the game on: the level goes up only after Claim.
    EXPECT_EQ(Save().level, 0);
    claim->Claim();
    ASSERT_TRUE(RunUntil([&] { return Save().level == 1; }, 60 * 60));
    // The reward is looked up under index 0, the station just finished, although the saved level
    // is already 1.
    EXPECT_EQ(Manager::Gem(), gems + UpgradeManager::GetRewardOfStation(0));
    EXPECT_EQ(Save().buildingBlockCount, 0);
    // The world map opens on the station just finished and clears it; Next sends the train on.
    Ui::WorldMapPopup* map = game->ui->worldMap.get();
    ASSERT_NE(map, nullptr);
    // An open map is not enough: the Next button must be showing and the clearing of the station
    // must have ended before a click can count.
    ASSERT_TRUE(RunUntil(
        [&] { return map->isOpen() && map->nextBtn->activeInHierarchy() && !map->isClearProcessing; },
        60 * 10));
    EXPECT_NE(game->state, State::Building);
    engine::ui::UiScript script(world);
    // Leaving the first template asks for a rating, on top of the map; the player says not now.
    ASSERT_TRUE(game->ui->RateUsPopup && game->ui->RateUsPopup->isOpen());
    ASSERT_TRUE(script.Click("Hud/Popups/RateUs/Panel/NotNow"));
    // One second for the rating popup to close, since it lies over the map and the Next button.
    script.Frames(60);
    ASSERT_TRUE(script.Click("Hud/Popups/WorldMap/Map/NextButton"));
    EXPECT_EQ(game->state, State::Braking);
    // DoneCount() == 0 tells the new station from the finished one, whose blocks are all done.
    ASSERT_TRUE(RunUntil(
        [&] { return game->state == State::Building && Current() && Current()->DoneCount() == 0; }, 600));
    EXPECT_EQ(Current()->sceneObject().name(), "Meadow02");
}

// ---- taps -------------------------------------------------------------------------------------

TEST_F(GameTest, ATrainChosenWhileBuildingStandsInStationFormAndTheCrewBuildsOn) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Seconds(4);
    ASSERT_EQ(game->state, State::Building);
    // A Ref becomes empty when its object is destroyed, which a plain pointer could not show; the
    // test needs that after the swap.
    engine::Ref<Systems::Train> before(game->train());
    ASSERT_TRUE(before);
    const glm::vec3 camera = game->cam->transform().position();
    const int doneBefore = Current()->DoneCount();

    game->SelectTrain(1);
    Systems::Train* after = game->train();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.get());
    // In station form at once, standing, with the deposit on it; the camera stays where it was.
    EXPECT_FLOAT_EQ(after->Speed(), 0.0f);
    // The package spawner has to be handed the new train in the same call, because the crew
    // fetches from the train it points to and the old one is gone after the next frame.
    EXPECT_EQ(game->workers->packages->train.get(), static_cast<Systems::ICrewTrain*>(after));
    EXPECT_EQ(game->cam->transform().position(), camera);
    EXPECT_EQ(Save().upgrades.Get(UpgradeKind::TrainSelect), 1);
    EXPECT_EQ(game->state, State::Building);

    Frames(1);
    EXPECT_FALSE(before) << "the old train goes with the frame";
    Seconds(6);
    // The crew fetches from the new train's deposit and goes on building.
    EXPECT_EQ(game->state, State::Building);
    EXPECT_GT(Current()->DoneCount(), doneBefore);
    EXPECT_FLOAT_EQ(game->train()->Speed(), 0.0f);
}

TEST_F(GameTest, SpaceKeyTapsWhileBuildingAndPointerDoesNothingWhileRunning) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Frames(2);
    const int done = Current()->DoneCount();
    world.input().SetMousePosition({640, 360});
    world.input().PressKey("space");
    Frames(1);
    // A tap completes kSpawnDirectlyBlocks at once, and the station's size is the upper limit.
    EXPECT_EQ(Current()->DoneCount(), std::min(Current()->Count(), done + Game::kSpawnDirectlyBlocks));

    // Only the state is switched; the station stays current, so its count can still show whether
    // the press built something.
    game->state = State::Running;
    const int before = Current()->DoneCount();
    world.input().PressMouse(0);
    Frames(1);
    EXPECT_EQ(Current()->DoneCount(), before);
}

TEST_F(GameTest, APointerOverAHudButtonIsNoTapButOneOverTheSiteIs) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    Frames(2);
    engine::ui::UiScript script(world);
    // The world map shows at the first builds; it is closed first.
    ASSERT_TRUE(script.Click("Hud/Popups/WorldMap/Map/CloseButton"));
    Frames(30);
    glm::vec2 button;
    ASSERT_TRUE(script.CenterOf("Hud/Safe/VipGift", button));
    const int done = Current()->DoneCount();
    // Moving, pressing and releasing each get a frame of their own, because a press counts only
    // for the frame that follows it.
    world.input().SetMousePosition(button);
    Frames(1);
    world.input().PressMouse(0);
    Frames(1);
    world.input().ReleaseMouse(0);
    Frames(1);
    EXPECT_EQ(Current()->DoneCount(), done);

    world.input().SetMousePosition({640, 300});
    Frames(1);
    world.input().PressMouse(0);
    Frames(1);
    world.input().ReleaseMouse(0);
    // At least one block more is enough here; the exact number for a tap is checked in the space
    // key test.
    EXPECT_GT(Current()->DoneCount(), done);
}

TEST_F(GameTest, ATapPulsesOnceUnlessVibrationIsMuted) {
    auto haptics = std::make_shared<engine::RecordingHaptics>();
    world.SetHaptics(haptics);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    world.input().SetMousePosition({640, 360});
    world.input().PressKey("space");
    Frames(1);
    EXPECT_EQ(haptics->pulses, 1);
    EXPECT_NE(world.Find("TouchEffect"), nullptr) << "the tap shows its effect";
    // The flag is changed in the live record after one tap has pulsed, so it has to be read at
    // each tap and not only at start.
    Save().MuteVibrate = true;
    world.input().PressKey("space");
    Frames(1);
    EXPECT_EQ(haptics->pulses, 1);
}

TEST_F(GameTest, AnAreaBoostReachesFiveOfEightWorkingBuilders) {
    // The crew is one larger than the upgrade level, so level 7 gives eight builders.
    SavedRecord([](SaveState& s) { s.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 7); });
    ASSERT_TRUE(Boot());
    auto working = [&] {
        int n = 0;
        for (const auto& w : game->workers->workers) n += w && w->Working;
        return n;
    };
    ASSERT_TRUE(RunToBuilding());
    // Waits until all eight are at work, so that each of them is a candidate for the boost.
    ASSERT_TRUE(RunUntil([&] { return working() == 8; }, 60 * 30));
    game->tabInteractType = Game::TabInteractType::SpeedBoostArea;
    // A radius that takes in the whole site.
    game->speedBoostAreaSize = 200.0f;
    world.input().SetMousePosition({640, 360});
    world.input().PressKey("space");
    Frames(1);
    int boosted = 0;
    for (const auto& w : game->workers->workers) boosted += w && w->localBoostSequence.IsRunning();
    // With the whole site inside the radius, distance rules nobody out, and the limit alone keeps
    // three of the eight without a boost.
    EXPECT_EQ(boosted, UpgradeManager::GetMaxForemanBuffCount());
    // The effect marks the ground point and the radius.
    engine::SceneObject* effect = world.Find("TouchEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(effect->transform().localScale().x, 200.0f);
}

TEST_F(GameTest, TapSpeedBoostsRestartInsteadOfStacking) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(RunToBuilding());
    game->tabInteractType = Game::TabInteractType::SpeedBoost;
    game->speedBoostDuration = 5.0f;
    world.input().SetMousePosition({640, 360});
    int peak = 0;
    for (int tap = 0; tap < 3; ++tap) {
        world.input().PressKey("space");
        for (int f = 0; f < 60; ++f) {
            Frames(1);
            peak = std::max(peak, Manager::SpeedBoost.Count());
            // The count rests at 1 and a single boost makes it 2. Three taps one second apart,
            // each lasting 5 s, would reach 4 if they stacked.
            EXPECT_EQ(Manager::SpeedBoost.Count(), 2) << "tap " << tap << " frame " << f;
        }
    }
    // The third tap came 1 s ago: its boost holds for 4 s more, then ends.
    Seconds(3.9);
    // This is 4.9 s after the third tap and 6.9 s after the first, so the boost still holds only
    // because the later taps restarted its 5 s. At 5.1 s it is over.
    EXPECT_EQ(Manager::SpeedBoost.Count(), 2);
    Seconds(0.2);
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1);
    EXPECT_EQ(peak, 2);
}

// ---- offline earnings ---------------------------------------------------------------------------

TEST_F(GameTest, OfflineEarningsAreDoubledAndCapped) {
    struct Case {
        int64_t away;
        // Twice the hourly pay for the time counted: 3600 s is one hour, 1,500 * 2 = 3,000. 30000
        // s is over eight hours and is held at five, 5 * 1,500 * 2 = 15,000.
        int64_t amount;
    };
    // Level 0 pays 1,500 an hour; under 15 minutes pays nothing; beyond 5 hours pays 5 hours.
    const Case cases[] = {{3600, 3000}, {600, 0}, {30000, 15000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        SavedRecord([](SaveState&) {}, c.away);
        ASSERT_TRUE(Boot());
        EXPECT_EQ(game->offlineEarnings, c.amount);
        world.scenes().UnloadScene("Game");
        world.scenes().UnloadScene("Ui");
        Frames(1);
        SaveState::Transient(nullptr);
    }
}

// ---- saving -----------------------------------------------------------------------------------

TEST_F(GameTest, PeriodicSaveEveryTenSecondsAndOnPauseOnly) {
    SavedRecord([](SaveState&) {});
    ASSERT_TRUE(Boot());
    // Taken as the base because the start may write the record itself; the counts below are
    // differences from it.
    const int atStart = store->saves;
    Seconds(9.9);
    EXPECT_EQ(store->saves, atStart);
    Seconds(0.2);
    EXPECT_EQ(store->saves, atStart + 1) << "the first periodic save comes at 10 s";
    Seconds(10.0);
    EXPECT_EQ(store->saves, atStart + 2);

    const int beforePause = store->saves;
    world.NotifyApplicationPause(true);
    // Read with no frame in between, so the save has to happen inside the notification: a paused
    // application may get no further frame.
    EXPECT_EQ(store->saves, beforePause + 1);
    world.NotifyApplicationPause(true);
    EXPECT_EQ(store->saves, beforePause + 1) << "a second pause notice saves nothing";
    world.NotifyApplicationPause(false);
    EXPECT_EQ(store->saves, beforePause + 1) << "resuming saves nothing";
    world.NotifyApplicationQuit();
    // Quitting writes once more, even though the last pause notice already saved.
    EXPECT_EQ(store->saves, beforePause + 2);
}

}  // namespace
}  // namespace Tollerby::game_test
