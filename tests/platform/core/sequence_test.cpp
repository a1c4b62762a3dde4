#include "platform/core/sequence.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "support/recording_component.hpp"

using testing_support::AddRecorder;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
constexpr double kDt = 1.0 / 60.0;

engine::Sequence Steps(Journal* j, int steps) {
    for (int i = 0; i < steps; ++i) {
        j->push_back("step" + std::to_string(i));
        co_await engine::NextFrame{};
    }
    j->push_back("end");
}

engine::Sequence Child(Journal* j) {
    j->push_back("child0");
    co_await engine::NextFrame{};
    j->push_back("child1");
}

engine::Sequence Parent(Journal* j) {
    j->push_back("parent0");
    co_await Child(j);
    j->push_back("parent1");
    co_await engine::NextFrame{};
    j->push_back("parent2");
}

engine::Sequence WaitGame(int* done, float s) {
    co_await engine::WaitSeconds{s};
    *done = 1;
}
engine::Sequence WaitReal(int* done, float s) {
    co_await engine::WaitRealSeconds{s};
    *done = 1;
}

struct Fixture : ::testing::Test {
    Journal j;  // outlives the world, whose teardown still reports OnDisable/OnDestroy
    engine::World world;
    engine::SceneObject& obj = world.CreateObject("owner");
    Recorder& owner = AddRecorder(obj, j, "owner");
};
}  // namespace

TEST_F(Fixture, FirstStepsRunInsideStartThenAfterTicksBeforeLateTicks) {
    world.Frame(kDt);
    j.clear();
    auto h = owner.StartSequence(Steps(&j, 2));
    EXPECT_EQ(j, (Journal{"step0"}));
    world.Frame(kDt);
    EXPECT_EQ(j, (Journal{"step0", "owner:Update", "step1", "owner:LateUpdate"}));
    world.Frame(kDt);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(j.back(), "owner:LateUpdate");
    EXPECT_EQ(j[j.size() - 2], "end");
}

TEST_F(Fixture, ASequenceThatEndsAtItsFirstStepLeavesNoRunningHandle) {
    auto h = owner.StartSequence(Steps(&j, 0));
    EXPECT_EQ(j.back(), "end");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(owner.runningSequenceCount(), 0u);
}

TEST_F(Fixture, NestedSequencesRunTheirFirstStepsAtOnceAndStopWithTheParent) {
    auto h = owner.StartSequence(Parent(&j));
    EXPECT_EQ(j, (Journal{"parent0", "child0"}));
    j.clear();
    world.Frame(kDt);  // child1, then the parent continues at once
    EXPECT_NE(std::find(j.begin(), j.end(), "parent1"), j.end());
    h.Stop();
    world.Frame(kDt);
    EXPECT_EQ(std::find(j.begin(), j.end(), "parent2"), j.end());
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Fixture, DeactivatingOrDestroyingStopsSequencesButDisablingTheComponentDoesNot) {
    auto a = owner.StartSequence(Steps(&j, 100));
    owner.SetEnabled(false);
    world.Frame(kDt);
    EXPECT_TRUE(a.IsRunning()) << "a disabled component keeps its sequences";
    owner.SetEnabled(true);

    obj.SetActive(false);
    EXPECT_FALSE(a.IsRunning()) << "deactivating the object stops them";
    obj.SetActive(true);

    auto b = owner.StartSequence(Steps(&j, 100));
    EXPECT_TRUE(b.IsRunning());
    world.Destroy(&obj);
    world.Frame(kDt);
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(Fixture, StartingOnAnInactiveObjectIsRefused) {
    obj.SetActive(false);
    engine::log::Capture capture;
    engine::log::SetConsoleOutput(false);
    auto h = owner.StartSequence(Steps(&j, 3));
    engine::log::SetConsoleOutput(true);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(capture.CountErrors(), 1u);
}

TEST_F(Fixture, ASequenceMayStopItself) {
    engine::SequenceHandle self;
    struct Ctx {
        engine::SequenceHandle* self;
        Journal* j;
    } ctx{&self, &j};
    auto body = [](Ctx* c) -> engine::Sequence {
        co_await engine::NextFrame{};
        c->self->Stop();
        c->j->push_back("after stop");  // runs on until the next wait
        co_await engine::NextFrame{};
        c->j->push_back("never");
    };
    self = owner.StartSequence(body(&ctx));
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_NE(std::find(j.begin(), j.end(), "after stop"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "never"), j.end());
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(Fixture, ConditionWaitsTestOncePerFrameAndKeepWhatTheirConditionCaptured) {
    auto flag = std::make_shared<int>(0);
    int resumed = 0;
    struct Ctx {
        std::shared_ptr<int> flag;
        int* resumed;
    };
    auto body = [](Ctx c) -> engine::Sequence {
        auto isOne = [f = c.flag] { return *f == 1; };
        co_await engine::WaitUntil{isOne};
        ++*c.resumed;
        co_await engine::WaitWhile{isOne};
        ++*c.resumed;
    };
    auto h = owner.StartSequence(body(Ctx{flag, &resumed}));
    world.Frame(kDt);
    EXPECT_EQ(resumed, 0);
    *flag = 1;
    world.Frame(kDt);
    EXPECT_EQ(resumed, 1);
    world.Frame(kDt);
    EXPECT_EQ(resumed, 1);
    *flag = 0;
    world.Frame(kDt);
    EXPECT_EQ(resumed, 2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(flag.use_count(), 1) << "the conditions' captures were released exactly once";
}

// Game-time waits follow the time scale; real-time waits do not.
struct WaitCase {
    float timeScale;
    float seconds;
    int frames;
    bool gameDone;
    bool realDone;
};
class WaitUnderTimeScale : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitUnderTimeScale, GameAndRealWaits) {
    const WaitCase c = GetParam();
    engine::World world;
    auto& o = world.CreateObject("o");
    auto& comp = o.AddComponent<Recorder>();
    world.time().timeScale = c.timeScale;
    int game = 0, real = 0;
    comp.StartSequence(WaitGame(&game, c.seconds));
    comp.StartSequence(WaitReal(&real, c.seconds));
    for (int i = 0; i < c.frames; ++i) world.Frame(0.1);
    EXPECT_EQ(game == 1, c.gameDone);
    EXPECT_EQ(real == 1, c.realDone);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitUnderTimeScale,
                         ::testing::Values(WaitCase{1.0f, 1.0f, 9, false, false},   // 0.9 s passed
                                           WaitCase{1.0f, 1.0f, 11, true, true},    // 1.1 s
                                           WaitCase{0.0f, 1.0f, 50, false, true},   // game time frozen
                                           WaitCase{2.0f, 1.0f, 6, true, false},    // 1.2 game s, 0.6 real s
                                           WaitCase{2.0f, 1.0f, 4, false, false}),  // 0.8 game s
                         [](const ::testing::TestParamInfo<WaitCase>& p) {
                             const WaitCase& c = p.param;
                             return "scale" + std::to_string(static_cast<int>(c.timeScale * 10)) + "_frames" +
                                    std::to_string(c.frames);
                         });
