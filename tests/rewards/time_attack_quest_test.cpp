/*
 * Checks a timed quest that counts the blocks finished in a watch window, then asks for about as
 * many more within a time limit and pays gems for reaching the target. The rule tests call the
 * static functions of TimeAttackQuest directly, with no station. The others make a station, call
 * BuildStarted, finish blocks with workers->Skip and let game time pass. The watch sets the
 * marker's target and countdown, whose end leads to a payout in crystals or to failOffer, which
 * pays only when taken. Several tests call MarkerSuccess or MarkerFail themselves to skip the
 * countdown.
 */
#include "rewards/time_attack_quest.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "building/station.hpp"
#include "economy/manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "rewards/quest_fixture.hpp"
#include "rewards/time_attack_quest_marker.hpp"

namespace Tollerby::Rvs {
namespace {

using namespace quest_test;
using Systems::crew_test::Box;

TEST(TimeAttackQuestRules, WindowAndQuestTimeByStation) {
    struct Case {
        int32_t station, duration;
        float multiplier;
        int32_t questSeconds;
    } cases[] = {{0, 90, 1.3f, 116},  {1, 90, 1.3f, 116},  {2, 140, 1.1f, 154},
                 {3, 140, 1.1f, 154}, {4, 180, 1.0f, 180}, {14, 180, 1.0f, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        const TimeAttackQuest::Timing t = TimeAttackQuest::TimingOf(c.station);
        EXPECT_EQ(t.duration, c.duration);
        EXPECT_EQ(t.questDurationMultiplier, c.multiplier);
        // The product is cut to whole seconds, not rounded: 90 x 1.3f comes to about 116.99999 and
        // gives 116.
        EXPECT_EQ(TimeAttackQuest::QuestSeconds(t.duration, t.questDurationMultiplier), c.questSeconds)
            << "1.3 x 90 is just below 117 in single precision";
    }
}

// Halves go to the even neighbour, so 12.5 and 10.5 go down to 12 and 10 while 7.5 goes up to 8.
// Rounding halves up would give 13 and 11.
TEST(TimeAttackQuestRules, TheTargetOffsetRoundsHalvesToEven) {
    EXPECT_EQ(TimeAttackQuest::TargetOffset(1.0f, 40), 40);
    EXPECT_EQ(TimeAttackQuest::TargetOffset(1.25f, 10), 12) << "12.5";
    EXPECT_EQ(TimeAttackQuest::TargetOffset(1.5f, 7), 10) << "10.5";
    EXPECT_EQ(TimeAttackQuest::TargetOffset(1.5f, 5), 8) << "7.5";
    EXPECT_EQ(TimeAttackQuest::TargetOffset(1.2f, 9), 11) << "10.8";
}

// The arguments are the blocks finished in the window, the target offset and the missing blocks. A
// quest needs at least two blocks and an offset strictly below what is missing, so 39 of 40 passes
// and 40 of 40 does not.
TEST(TimeAttackQuestRules, NoQuestForOneBlockOrATargetBeyondTheMissingBlocks) {
    EXPECT_FALSE(TimeAttackQuest::SetsQuest(1, 1, 300));
    EXPECT_FALSE(TimeAttackQuest::SetsQuest(0, 0, 300));
    EXPECT_TRUE(TimeAttackQuest::SetsQuest(2, 2, 300));
    EXPECT_FALSE(TimeAttackQuest::SetsQuest(40, 40, 40)) << "equal to the missing blocks";
    EXPECT_FALSE(TimeAttackQuest::SetsQuest(40, 41, 40));
    EXPECT_TRUE(TimeAttackQuest::SetsQuest(40, 39, 40));
}

TEST(TimeAttackQuestRules, EachCrystalIsAShareOfWhatIsLeft) {
    std::vector<int64_t> crystals;
    for (int64_t left = 1000; left > 0;) {
        const int64_t c = TimeAttackQuest::CrystalOf(left, 10);
        // A crystal of 0 would leave `left` unchanged and the loop would never end, so the test
        // stops here instead.
        ASSERT_GE(c, 1);
        crystals.push_back(c);
        left -= c;
    }
    // The iterator range below reads three elements, so the size has to be checked first.
    ASSERT_GE(crystals.size(), 3u);
    EXPECT_EQ((std::vector<int64_t>(crystals.begin(), crystals.begin() + 3)),
              (std::vector<int64_t>{100, 90, 81}));
    EXPECT_EQ(crystals.back(), 1) << "the stream ends in crystals of 1";
    int64_t sum = 0;
    for (int64_t c : crystals) sum += c;
    EXPECT_EQ(sum, 1000);
    EXPECT_EQ(TimeAttackQuest::CrystalOf(5, 0), 5) << "no divisor: all at once";
    EXPECT_EQ(TimeAttackQuest::CrystalOf(0, 10), 0);
}

class TimeAttackQuestTest : public QuestTest {
protected:
    // A station whose build started, 20 blocks built at once, then 91 s of watch: long enough
    // for the quest to appear.
    Systems::Station& BuildTwentyBlocksAndWatch() {
        Systems::Station& s = MakeStation(Box(17, 20, 1));
        quest->BuildStarted();
        // The watch needs a frame to begin; blocks finished before it begins would not count
        // towards the target.
        Frames(1);
        workers->Skip(20, false, false, false);
        Seconds(91);
        return s;
    }
};

// The 25 and 15 blocks come at different times in the 90-second window, so the quest must total
// them: 40 done plus an offset of 40 gives the target of 80.
TEST_F(TimeAttackQuestTest, FortyBlocksInTheWindowSetATargetFortyBlocksAheadFor116Seconds) {
    Systems::Station& s = MakeStation(Box(17, 20, 1));  // 340 blocks
    quest->BuildStarted();
    EXPECT_EQ(quest->duration, 90);
    EXPECT_EQ(quest->reward, 10);
    Seconds(30);
    workers->Skip(25, false, false, false);
    Seconds(30);
    workers->Skip(15, false, false, false);
    // This brings the watch to 89.9 s, and the 0.2 s below carries it past 90, which pins the end
    // of the window from both sides.
    Seconds(29.9);
    EXPECT_FALSE(MarkerShown()) << "still watching";
    Seconds(0.2);
    ASSERT_TRUE(MarkerShown());
    EXPECT_EQ(s.DoneCount(), 40);
    EXPECT_EQ(marker->targetBlocks(), 80) << "done + 40, with 300 blocks missing";
    EXPECT_TRUE(TimeAttackQuest::QuestEnabled);
    ASSERT_NE(marker->leftTime.get(), nullptr);
    EXPECT_EQ(marker->leftTime->text, "116");
    ASSERT_FALSE(marker->amountTexts.empty());
    EXPECT_EQ(marker->amountTexts[0]->text, "x10");
}

TEST_F(TimeAttackQuestTest, OneBlockInTheWindowSetsNoQuest) {
    MakeStation(Box(10, 10, 1));
    quest->BuildStarted();
    Frames(1);
    workers->Skip(1, false, false, false);
    Seconds(95);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(TimeAttackQuest::QuestEnabled);
    // Shows that the watch has ended and decided against a quest, rather than still running.
    EXPECT_FALSE(quest->Watching());
}

TEST_F(TimeAttackQuestTest, ATargetAsFarAsTheMissingBlocksSetsNoQuest) {
    MakeStation(Box(10, 6, 1));  // 60 blocks
    quest->BuildStarted();
    Frames(1);
    workers->Skip(30, false, false, false);
    Seconds(95);
    EXPECT_FALSE(MarkerShown()) << "30 more with 30 missing is out of reach";
}

TEST_F(TimeAttackQuestTest, TheWatchWaitsForTheGameToHaveLoaded) {
    MakeStation(Box(17, 20, 1));
    // Despite its name, the flag holds the watch back while false and lets it begin once true.
    Game::IsFullyLoading = false;
    quest->BuildStarted();
    Seconds(10);
    workers->Skip(10, false, false, false);  // before the watch starts: not counted
    Game::IsFullyLoading = true;
    Seconds(1);
    workers->Skip(5, false, false, false);
    Seconds(90);
    ASSERT_TRUE(MarkerShown());
    // All 15 finished blocks are in the done count, but only the 5 finished during the watch form
    // the offset. Counting the first 10 as well would give 30.
    EXPECT_EQ(marker->targetBlocks(), 15 + 5);
}

TEST_F(TimeAttackQuestTest, AWonQuestPaysItsRewardInShrinkingCrystalsAndTheMarkerGoes) {
    MakeStation(Box(17, 20, 1));
    quest->BuildStarted();
    // Set after BuildStarted, which puts its own reward of 10 in place.
    quest->reward = 1000;
    const int64_t before = Manager::Gem();
    quest->MarkerSuccess();
    // No frame runs between the call and this check, so MarkerSuccess itself pays the first three:
    // 1000 gives 100, 900 gives 90 and 810 gives 81, 271 in all.
    EXPECT_EQ(Manager::Gem() - before, 100 + 90 + 81) << "three crystals in the first frame";
    EXPECT_FALSE(TimeAttackQuest::QuestEnabled);
    ASSERT_TRUE(RunUntil([&] { return !quest->Paying(); }, 600));
    EXPECT_EQ(Manager::Gem() - before, 1000);
    EXPECT_EQ(quest->paid(), 1000);
    EXPECT_FALSE(MarkerShown());
}

TEST_F(TimeAttackQuestTest, AQuestWonByTheCrewPaysExactlyItsReward) {
    Systems::Station& s = BuildTwentyBlocksAndWatch();
    ASSERT_TRUE(MarkerShown());
    const int32_t target = marker->targetBlocks();
    const int64_t before = Manager::Gem();
    Seconds(10);
    workers->Skip(target - s.DoneCount(), false, false, false);
    // Not paying is also true before the payout begins, so paid() > 0 is needed to wait for its
    // end.
    ASSERT_TRUE(RunUntil([&] { return quest->paid() > 0 && !quest->Paying(); }, 600));
    EXPECT_EQ(Manager::Gem() - before, quest->reward);
    EXPECT_EQ(quest->paid(), quest->reward);
}

TEST_F(TimeAttackQuestTest, ALostQuestShowsTheFailOfferUnderTheMarkerWhichPaysTheRewardOnceWhenTaken) {
    BuildTwentyBlocksAndWatch();
    ASSERT_TRUE(MarkerShown());
    EXPECT_FLOAT_EQ(failOffer->transform().position().x, marker->transform().position().x);
    EXPECT_FALSE(failOffer->IsShown());
    const int64_t before = Manager::Gem();
    // About one second of the quest has gone by already, so this reaches 116 s after the marker
    // appeared. It still shows because the countdown starts only after the appear clip.
    Seconds(115);
    EXPECT_TRUE(MarkerShown()) << "116 seconds after the appear clip";
    Seconds(2);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(TimeAttackQuest::QuestEnabled);
    ASSERT_TRUE(failOffer->IsShown());
    EXPECT_EQ(Manager::Gem(), before) << "nothing until the offer is taken";
    EXPECT_EQ(marker->amountTexts.back()->text, "x10") << "the offer shows the reward";
    ASSERT_TRUE(failOffer->button);
    failOffer->button->onClick.Invoke();
    EXPECT_FALSE(failOffer->IsShown());
    ASSERT_TRUE(RunUntil([&] { return quest->paid() > 0 && !quest->Paying(); }, 600));
    EXPECT_EQ(Manager::Gem() - before, quest->reward);
    // A second press on the offer, now hidden, must not pay again; the seconds that follow give a
    // late payout time to show up.
    failOffer->button->onClick.Invoke();
    Seconds(5);
    EXPECT_EQ(Manager::Gem() - before, quest->reward) << "paid once";
}

TEST_F(TimeAttackQuestTest, AFailOfferTakenAfterTheNextBuildStartedPaysTheLostQuestsReward) {
    BuildTwentyBlocksAndWatch();
    ASSERT_TRUE(MarkerShown());
    const int64_t lost = quest->reward;
    quest->MarkerFail();
    ASSERT_TRUE(failOffer->IsShown());
    // The next station's build starts while the offer still shows, with a larger reward.
    quest->BuildStarted();
    // The rewards must differ for the check to mean anything: if the lost quest was worth 10,
    // paying the current reward would give 17.
    quest->reward = lost + 7;
    const int64_t before = Manager::Gem();
    failOffer->button->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return quest->paid() > 0 && !quest->Paying(); }, 600));
    EXPECT_EQ(Manager::Gem() - before, lost);
}

TEST_F(TimeAttackQuestTest, AFailOfferLeftAloneRunsOutAndPaysNothing) {
    BuildTwentyBlocksAndWatch();
    const int64_t before = Manager::Gem();
    quest->MarkerFail();
    ASSERT_TRUE(failOffer->IsShown());
    // The extra tenth of a second carries the offer just past its showing time.
    Seconds(failOffer->appearDuration + 0.1);
    EXPECT_FALSE(failOffer->IsShown());
    Seconds(2);
    EXPECT_EQ(Manager::Gem(), before);
    EXPECT_EQ(quest->paid(), 0);
}

TEST_F(TimeAttackQuestTest, AFinishedStationCutsTheWatchAndTheCountdownShort) {
    MakeStation(Box(17, 20, 1));
    quest->BuildStarted();
    Frames(1);
    workers->Skip(20, false, false, false);
    Seconds(30);
    quest->BuildFinished();
    // Adds up to 100 s since the start, well past the 90-second window, so a watch still running
    // would have set a quest by now.
    Seconds(70);
    EXPECT_FALSE(MarkerShown()) << "no quest after the station is done";

    quest->BuildStarted();
    Frames(1);
    workers->Skip(20, false, false, false);
    Seconds(91);
    ASSERT_TRUE(MarkerShown());
    quest->BuildFinished();
    // Checked without running a frame: BuildFinished has to hide the marker and stop its countdown
    // before it returns.
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(TimeAttackQuest::QuestEnabled);
    EXPECT_FALSE(marker->CountingDown());
}

}  // namespace
}  // namespace Tollerby::Rvs
