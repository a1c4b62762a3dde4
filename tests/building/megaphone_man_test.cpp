/*
 * Checks the megaphone man's speed boost and his movement. The tests place visible workers at
 * chosen spots, then either call Buff directly or let him leave the train and run frames. Boosts
 * are read from each worker's localSpeedBoosted, the times of his buffs from lastBuff.
 */
#include "building/megaphone_man.hpp"

#include <gtest/gtest.h>

#include "building/crew_fixture.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class MegaphoneManTest : public CrewTest {
protected:
    void SetUp() override {
        CrewTest::SetUp();
        MakeSupporters();
        MakeStation(Box(4, 1, 4));
    }
    // The counts go to the manager in the order dogs, megaphones, drones, so this asks for one
    // man. Set his level in the save before the call.
    MegaphoneMan& Man() {
        supporters->UpdateInstancesCount(0, 1, 0);
        return *supporters->megaphones.at(0).get();
    }
    // A crew of `n` shown on the site at the given spots, all at work.
    void WorkingAt(const std::vector<glm::vec3>& spots) {
        // Crew leaves the workers hidden, so each one is shown, placed and marked as working by
        // hand.
        Crew(static_cast<int>(spots.size()));
        for (size_t i = 0; i < spots.size(); ++i) {
            W(i).sceneObject().SetActive(true);
            W(i).transform().SetPosition(spots[i]);
            W(i).Working = true;
        }
    }
};

TEST_F(MegaphoneManTest, AtLevelFourTheRangeIsFiveAndTheBoostLastsOnePointEightSeconds) {
    Save().supportersUpgrade.Set(SupporterKind::MegaphoneMan, 4);
    MegaphoneMan& man = Man();
    EXPECT_FLOAT_EQ(man.range(), 5.0f);
    EXPECT_FLOAT_EQ(man.duration(), 1.8f);

    man.transform().SetPosition({0, 0, 0});
    WorkingAt({{4.9f, 0, 0}, {0, 0, 5.2f}, {1, 0, 1}});
    // This worker is about 1.4 away, well in range, so only the Working flag can keep the boost
    // from him.
    W(2).Working = false;
    man.Buff();
    EXPECT_TRUE(W(0).localSpeedBoosted) << "4.9 away: in range";
    EXPECT_FALSE(W(1).localSpeedBoosted) << "5.2 away: out of range";
    EXPECT_FALSE(W(2).localSpeedBoosted) << "only working builders";
    // 1.8 seconds are 108 frames. The checks fall at 102 and at 114 frames, on either side of the
    // end.
    Frames(static_cast<int>(1.7 * 60));
    EXPECT_TRUE(W(0).localSpeedBoosted);
    Frames(12);
    EXPECT_FALSE(W(0).localSpeedBoosted) << "over after 1.8 s";
}

TEST_F(MegaphoneManTest, OutOfTheTrainHeBuffsEveryIntervalAndOnTheTrainNever) {
    MegaphoneMan& man = Man();
    man.interval = 2.0f;
    WorkingAt({{1, 0, 1}});
    // Two seconds, a full interval, so a buff would be due if he were ticking.
    Frames(120);
    EXPECT_LT(man.lastBuff, 0.0) << "on the train: no frame ticks, no buffs";
    EXPECT_FALSE(W(0).localSpeedBoosted);

    supporters->UnBoard();
    Frames(1);
    const double first = man.lastBuff;
    EXPECT_GT(first, 0.0) << "the first comes at once: game time is past interval - 10";
    std::vector<double> buffs{first};
    for (int i = 0; i < 60 * 7; ++i) {
        Frames(1);
        // lastBuff changes only when he buffs, so an exact comparison is enough to spot a new one.
        if (man.lastBuff != buffs.back()) buffs.push_back(man.lastBuff);
    }
    // Buffs at about 0, 2, 4 and 6 seconds after he leaves the train make four.
    ASSERT_EQ(buffs.size(), 4u) << "one every 2 s over 7 s";
    // A buff can only fall on a frame, so the gap may miss 2 seconds by up to a frame and a half.
    for (size_t i = 1; i < buffs.size(); ++i) EXPECT_NEAR(buffs[i] - buffs[i - 1], 2.0, 1.5 / 60.0);
}

TEST_F(MegaphoneManTest, HeWandersToTheWorkersAndWalksBackOnBoard) {
    MegaphoneMan& man = Man();
    WorkingAt({{3, 0, 3}});
    supporters->UnBoard();
    const glm::vec3 worker = W(0).transform().position();
    bool cameClose = false;
    for (int i = 0; i < 60 * 10 && !cameClose; ++i) {
        Frames(1);
        const glm::vec3 p = man.transform().position();
        // Only x and z count, as height plays no part in reaching a worker. The limit is his
        // largest wander offset plus a margin of 1.1.
        cameClose = glm::length(glm::vec2(p.x - worker.x, p.z - worker.z)) <= man.offset.max + 1.1f;
    }
    EXPECT_TRUE(cameClose) << "he walked over to the worker";

    EXPECT_TRUE(man.CanBoard());
    man.BoardTrain();
    EXPECT_TRUE(man.boarding);
    EXPECT_FALSE(man.CanBoard());
    // Boarding is a walk, not a jump, so he gets up to 20 seconds of game time for it.
    ASSERT_TRUE(RunUntil([&] { return man.Boarded(); }, 60 * 20));
    EXPECT_FALSE(man.boarding);
    EXPECT_TRUE(
        WalkingObject::IsNearEnough(man.transform().position(), train->workerHome->transform().position()));
}

}  // namespace
}  // namespace Tollerby::Systems
