/*
 * Checks when sequences run, how they end and in what order they resume. Small coroutines write to
 * a Journal or set a flag at each step, and the tests advance a World frame by frame and compare
 * what was written. Starting a sequence runs it up to its first wait; later steps come between the
 * owner's Update and LateUpdate. ByFrame cuts the journal at LateUpdate, so the order within a
 * frame can be checked.
 */
#include "platform/core/sequence.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "support/recording_component.hpp"

using testing_support::AddRecorder;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
constexpr double kDt = 1.0 / 60.0;

// Writes before each wait, so with two steps, step0 appears at the start, step1 in the first frame
// and end in the second. With zero steps it reaches its end without waiting.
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
    // Awaiting the child runs its first step at once; when the child ends, the parent goes on in
    // the same frame.
    co_await Child(j);
    j->push_back("parent1");
    co_await engine::NextFrame{};
    j->push_back("parent2");
}

// The flag is written through a pointer after the wait, so the int must outlive the sequence.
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
    // Members are initialised in the order they are declared: the object needs the world, and the
    // recorder needs the object.
    engine::SceneObject& obj = world.CreateObject("owner");
    Recorder& owner = AddRecorder(obj, j, "owner");
};
}  // namespace

TEST_F(Fixture, FirstStepsRunInsideStartThenAfterTicksBeforeLateTicks) {
    // A frame and a clear before the start leave the journal with entries of the sequence and the
    // ticks that follow it.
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
    // The owner's own ticks are in the journal too, so the entry is searched for instead of
    // comparing the whole list.
    EXPECT_NE(std::find(j.begin(), j.end(), "parent1"), j.end());
    // The parent now waits at its own NextFrame; without the stop, the next frame would write
    // parent2.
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
    // Checked without a frame in between: deactivating stops the sequence at once, whereas the
    // destruction below is given a frame.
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
    // The refusal logs an error that this test expects, so the console is silenced while the
    // capture counts it.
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
    // The context comes in as a parameter, which is copied into the coroutine frame. Captures
    // would stay in the lambda object, and a coroutine must not outlive that.
    auto body = [](Ctx* c) -> engine::Sequence {
        // This wait has to come first: the first step runs inside StartSequence, before its result
        // is assigned to self.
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
        // The condition holds its own share of the flag, which the use count at the end of the
        // test relies on.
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
    // The flag is still 1, so WaitWhile goes on holding the sequence.
    world.Frame(kDt);
    EXPECT_EQ(resumed, 1);
    *flag = 0;
    world.Frame(kDt);
    EXPECT_EQ(resumed, 2);
    EXPECT_FALSE(h.IsRunning());
    // Once the sequence has ended, its parameter and the captures are gone and the test's own
    // pointer is the one left.
    EXPECT_EQ(flag.use_count(), 1) << "the conditions' captures were released exactly once";
}

// Game-time waits follow the time scale; real-time waits do not.
struct WaitCase {
    float timeScale;
    float seconds;
    // Frames are 0.1 s long. The counts keep clear of the exact end of a wait, since ten additions
    // of 0.1 do not give exactly 1.0 in a double.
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
                             // Test names take no decimal point, so the scale is written times
                             // ten: scale 2.0 with 6 frames becomes scale20_frames6.
                             return "scale" + std::to_string(static_cast<int>(c.timeScale * 10)) + "_frames" +
                                    std::to_string(c.frames);
                         });

namespace {
// Journals `name` every time it resumes: every `seconds` of game time, or every frame. Two
// coroutines rather than one with both waits in a loop: clang 14 crashes splitting that one.
engine::Sequence TimedTicker(Journal* j, std::string name, float seconds) {
    // Has no end of its own; it runs until it is stopped or its owner goes. The name is taken by
    // value so that it lives as long as the coroutine.
    for (;;) {
        co_await engine::WaitSeconds{seconds};
        j->push_back(name);
    }
}

engine::Sequence FrameTicker(Journal* j, std::string name) {
    for (;;) {
        co_await engine::NextFrame{};
        j->push_back(name);
    }
}

engine::Sequence Ticker(Journal* j, std::string name, float seconds) {
    // A plain function that picks one of the two coroutines. Zero seconds means every frame, while
    // a tiny positive time still goes through the timed wait.
    return seconds > 0.0f ? TimedTicker(j, std::move(name), seconds) : FrameTicker(j, std::move(name));
}

engine::Sequence Watcher(Journal* j, const bool* flag) {
    for (;;) {
        auto raised = [flag] { return *flag; };
        // Each round starts a new wait, so a flag that stays raised gives one entry per frame.
        co_await engine::WaitUntil{raised};
        j->push_back("d");
    }
}

// Starts a ticker from its own first steps, then ticks itself.
engine::Sequence Starter(Journal* j, engine::Component* owner) {
    // The inner ticker reaches its first wait before the outer one does, yet the outer one was
    // started first and must resume first.
    owner->StartSequence(Ticker(j, "inner", 0.0f));
    for (;;) {
        co_await engine::NextFrame{};
        j->push_back("outer");
    }
}

engine::Sequence StartsAZeroWait(Journal* j, engine::Component* owner) {
    co_await engine::NextFrame{};
    j->push_back("starts");
    owner->StartSequence(Ticker(j, "zero", 1e-6f));
}

// The sequence names of each frame, in the order they resumed.
std::vector<Journal> ByFrame(const Journal& j) {
    // An owner:LateUpdate entry closes a frame and the other owner entries are dropped. Thus
    // owner:Update, a, b, owner:LateUpdate gives {a, b} and then an empty list for what may
    // follow.
    std::vector<Journal> frames(1);
    for (const std::string& e : j) {
        if (e == "owner:LateUpdate")
            frames.emplace_back();
        else if (e.rfind("owner:", 0) != 0)
            frames.back().push_back(e);
    }
    return frames;
}
}  // namespace

TEST_F(Fixture, TimedFrameAndConditionWaitsAllResumeInStartOrder) {
    world.Frame(1.0 / 64.0);
    j.clear();
    bool flag = false;
    // Frames of 1/64 s. a's waits end on frames; c's end a little before them, so where both
    // end in one frame the later started one is due first.
    auto a = owner.StartSequence(Ticker(&j, "a", 0.125f));
    auto b = owner.StartSequence(Ticker(&j, "b", 0.0f));
    auto c = owner.StartSequence(Ticker(&j, "c", 0.06f));
    auto d = owner.StartSequence(Watcher(&j, &flag));
    for (int i = 0; i < 40; ++i) {
        // Raised at i = 0, 3, and so on up to 39, which makes 14 frames.
        flag = i % 3 == 0;
        world.Frame(1.0 / 64.0);
    }
    int as = 0, cs = 0, ds = 0;
    for (const Journal& frame : ByFrame(j)) {
        // The names are letters in the order of starting, so a sorted frame is one that resumed in
        // start order.
        EXPECT_TRUE(std::is_sorted(frame.begin(), frame.end())) << ::testing::PrintToString(frame);
        as += static_cast<int>(std::count(frame.begin(), frame.end(), "a"));
        cs += static_cast<int>(std::count(frame.begin(), frame.end(), "c"));
        ds += static_cast<int>(std::count(frame.begin(), frame.end(), "d"));
    }
    // 40 frames are 0.625 s: five waits of 0.125 s and ten of 0.06 s (each over at the fourth
    // frame); the condition holds in 14 of the frames.
    EXPECT_EQ(as, 5);
    EXPECT_EQ(cs, 10);
    EXPECT_EQ(ds, 14);
}

TEST_F(Fixture, ASequenceStartedInAnothersFirstStepsResumesAfterIt) {
    world.Frame(kDt);
    j.clear();
    auto h = owner.StartSequence(Starter(&j, &owner));
    for (int i = 0; i < 3; ++i) world.Frame(kDt);
    const std::vector<Journal> frames = ByFrame(j);
    // Guards the indexing below, which would otherwise read past the end if frames were missing.
    ASSERT_GE(frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(frames[i], (Journal{"outer", "inner"})) << "frame " << i;
}

TEST_F(Fixture, ATimerStartedWhileSequencesResumeWaitsForTheNextFrame) {
    world.Frame(kDt);
    j.clear();
    auto h = owner.StartSequence(StartsAZeroWait(&j, &owner));
    // The timer is started while this frame's sequences resume. Its wait is far shorter than a
    // frame, but zero must not appear until the next one.
    world.Frame(kDt);
    world.Frame(kDt);
    const std::vector<Journal> frames = ByFrame(j);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], (Journal{"starts"}));
    EXPECT_EQ(frames[1], (Journal{"zero"}));
}

TEST_F(Fixture, StoppedTimersNeverResumeAndLeaveTheRestOnTime) {
    int stoppedDone = 0, done = 0;
    for (int i = 0; i < 500; ++i) {
        // The stopped waits would have ended between 0.2 s and about 0.7 s, on both sides of the
        // 0.5 s wait that stays.
        auto h = owner.StartSequence(WaitGame(&stoppedDone, 0.2f + 0.001f * static_cast<float>(i)));
        owner.StopSequence(h);
    }
    auto h = owner.StartSequence(WaitGame(&done, 0.5f));
    for (int i = 0; i < 29; ++i) world.Frame(kDt);
    EXPECT_EQ(done, 0) << "0.48 s";
    // Two frames at once step over 0.5 s, where rounding would decide whether the wait is over.
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(done, 1) << "0.52 s";
    // Carries the time to about 1.5 s, past the end of the longest stopped wait.
    for (int i = 0; i < 60; ++i) world.Frame(kDt);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_EQ(world.sequencer().runningCount(), 0u);
}
