// The base of the supporters on its own, through a plain supporter that only walks: its walks
// and the movement sounds beside them, boarding by the train's waypoints to its home, hiding on
// the train, and the links and levels it reads. The dog's, megaphone man's and drone's own work
// is in their tests.

#include "building/supporter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "crew_fixture.hpp"

namespace Tollerby::Systems::crew_test {
namespace {

// Walks where it is sent, noting the game time of every movement sound it is asked to play.
class PlainSupporter final : public Supporter {
public:
    float soundSeconds = 0.5f;
    std::vector<double> sounds;
    bool arrived = false;

    bool CanBoard() const override { return true; }
    void BoardTrain() override { walking = StartSequence(WalkHome()); }
    void UnBoardTrain() override { Show(); }
    void BoardImmediate() override { Hide(); }
    float PlayMoveSound() override {
        sounds.push_back(world().time().time);
        return soundSeconds;
    }

    void WalkTo(glm::vec3 dest) { walking = StartSequence(WalkThere(dest)); }
    using Supporter::HomePosition;
    using Supporter::WaypointFrom;

private:
    engine::Sequence WalkThere(glm::vec3 dest) {
        co_await MoveTo(dest);
        arrived = true;
    }
    engine::Sequence WalkHome() {
        co_await MoveTo(WaypointFrom(transform().position()));
        co_await MoveTo(HomePosition());
        Hide();
    }
    engine::SequenceHandle walking;
};

class SupporterTest : public CrewTest {
protected:
    PlainSupporter& Make(glm::vec3 at, bool withManager = true) {
        engine::SceneObject& o = world.CreateObject("Supporter");
        o.transform().SetPosition(at);
        auto& s = o.AddComponent<PlainSupporter>();
        s.speed = 4.0f;
        if (withManager) s.manager.Reset(workers);
        return s;
    }
};

// ---- moving and its sounds ----------------------------------------------------------------------

TEST_F(SupporterTest, AWalkPlaysItsSoundAtOnceThenEveryIntervalAndNoneAfterArriving) {
    struct Case {
        const char* name;
        float soundSeconds;
    } cases[] = {{"every half second", 0.5f}, {"every frame when the sound gives no time", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainSupporter& s = Make({0, 0, 4});
        s.soundSeconds = c.soundSeconds;
        const double start = world.time().time;
        s.WalkTo({12, 0, 4});
        ASSERT_TRUE(RunUntil([&] { return s.arrived; }, 60 * 10));
        const double walked = world.time().time - start;
        EXPECT_NEAR(s.transform().position().x, 12.0f, WalkingObject::kNearEnough);
        ASSERT_FALSE(s.sounds.empty());
        EXPECT_DOUBLE_EQ(s.sounds.front(), start) << "the first sound as the walk starts";
        const double step = c.soundSeconds > 0.0f ? c.soundSeconds : kFrame;
        for (size_t i = 1; i < s.sounds.size(); ++i)
            EXPECT_NEAR(s.sounds[i] - s.sounds[i - 1], step, kFrame) << "sound " << i;
        // One at the start, one per interval walked (the arrival frame plays its own).
        EXPECT_NEAR(static_cast<double>(s.sounds.size()), walked / step + 1.0, 1.0);
        const size_t played = s.sounds.size();
        Frames(60);
        EXPECT_EQ(s.sounds.size(), played) << "the sounds end with the walk";
        world.Destroy(&s.sceneObject());
        Frames(1);
    }
}

TEST_F(SupporterTest, HiddenMidWalkItStopsWalkingAndSoundingAndStaysStoppedWhenShown) {
    PlainSupporter& s = Make({0, 0, 4});
    s.WalkTo({12, 0, 4});
    Frames(30);
    s.BoardImmediate();
    EXPECT_TRUE(s.Boarded());
    const glm::vec3 where = s.transform().position();
    const size_t played = s.sounds.size();
    Frames(60);
    EXPECT_EQ(s.sounds.size(), played);
    s.UnBoardTrain();
    EXPECT_FALSE(s.Boarded());
    Frames(60);
    EXPECT_EQ(s.transform().position(), where) << "the walk ended when it was hidden";
    EXPECT_EQ(s.sounds.size(), played);
    EXPECT_FALSE(s.arrived);
}

// ---- boarding -----------------------------------------------------------------------------------

TEST_F(SupporterTest, BoardingWalksByTheWaypointOnItsSideToTheTrainsHomeAndHides) {
    // The site lies on the +z side of the deposit stand: the train's right-hand waypoints.
    PlainSupporter& s = Make({3, 0, 4});
    ASSERT_EQ(s.train(), train);
    const glm::vec3 waypoint = s.WaypointFrom(s.transform().position());
    EXPECT_FLOAT_EQ(waypoint.z, -3.0f);
    EXPECT_GE(waypoint.x, -9.0f);
    EXPECT_LE(waypoint.x, -2.0f);
    EXPECT_EQ(s.HomePosition(), glm::vec3(-6, 0, -6));

    s.BoardTrain();
    EXPECT_FALSE(s.Boarded()) << "it walks there first";
    ASSERT_TRUE(RunUntil([&] { return s.Boarded(); }, 60 * 10));
    EXPECT_TRUE(WalkingObject::IsNearEnough(s.transform().position(), s.HomePosition()));
    s.UnBoardTrain();
    EXPECT_FALSE(s.Boarded()) << "it leaves the train where it got on";
}

TEST_F(SupporterTest, WithoutATrainHomeAndWaypointAreWhereItStands) {
    PlainSupporter& s = Make({3, 0, 4}, /*withManager=*/false);
    EXPECT_EQ(s.train(), nullptr);
    EXPECT_EQ(s.station(), nullptr);
    EXPECT_EQ(s.HomePosition(), glm::vec3(3, 0, 4));
    EXPECT_EQ(s.WaypointFrom({1, 0, 1}), glm::vec3(1, 0, 1));
    s.BoardTrain();
    ASSERT_TRUE(RunUntil([&] { return s.Boarded(); }, 60));
    EXPECT_EQ(s.transform().position(), glm::vec3(3, 0, 4)) << "boarded where it stood";
}

// ---- levels ---------------------------------------------------------------------------------------

TEST_F(SupporterTest, WithoutAManagerTheLevelIsTheSavedOneNeverBelowZero) {
    PlainSupporter& s = Make({0, 0, 0}, /*withManager=*/false);
    Save().supportersUpgrade.Set(SupporterKind::WorkerDog, 3);
    Save().supportersUpgrade.Set(SupporterKind::MegaphoneMan, -2);
    EXPECT_EQ(s.UpgradeLevel(SupporterKind::WorkerDog), 3);
    EXPECT_EQ(s.UpgradeLevel(SupporterKind::MegaphoneMan), 0);
    EXPECT_EQ(s.UpgradeLevel(SupporterKind::MedivacDrone), 0);
}

}  // namespace
}  // namespace Tollerby::Systems::crew_test
