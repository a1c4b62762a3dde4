#include "building/walking_object.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "building/bar.hpp"
#include "economy/manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Systems {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using Surface = std::function<float(const glm::vec3&)>;

float Flat(const glm::vec3&) {
    return 0.0f;
}

// A step of `height` from x = `edge` on.
Surface StepAt(float edge, float height, float below = 0.0f) {
    return [=](const glm::vec3& p) { return p.x >= edge ? height : below; };
}

struct WalkCase {
    std::string name;
    Surface surface = Flat;
    glm::vec3 start{0.0f};
    glm::vec3 target{0.0f};
    // When set, the target jumps to this point after the first pass (a moving target).
    bool targetMoves = false;
    glm::vec3 movedTarget{0.0f};
    float speed = 6.0f;
    float jumpPredict = 1.0f;
    float fall = 0.5f;
    int gameBoosts = 0;
    bool localBoost = false;
    // Expected: frames the walk waits, where it ends, the highest point of its path.
    int frames = 0;
    int framesSlack = 0;
    glm::vec3 end{0.0f};
    float maxY = 0.0f;
    float maxYSlack = 1e-4f;
    // Expected length of the first walking step (0: not checked).
    float firstStep = 0.0f;
};

struct WalkRun {
    int frames = 0;
    std::vector<glm::vec3> path;  // position after the walk's first steps, then after every frame
};

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetConsoleOutput(false); }

    WalkRun Run(const WalkCase& c) {
        for (int i = 0; i < c.gameBoosts; ++i) Manager::SpeedBoost.Add();
        engine::SceneObject& o = world.CreateObject(c.name);
        o.transform().SetPosition(c.start);
        WalkingObject& unit = o.AddComponent<WalkingObject>();
        unit.speed = c.speed;
        unit.jumpPredictDistance = c.jumpPredict;
        unit.fallDistance = c.fall;
        unit.localSpeedBoosted = c.localBoost;
        world.Frame(kFrame);  // walks start inside a frame, with its frame time

        int passes = 0;
        const glm::vec3 first = c.target, moved = c.movedTarget;
        const bool moves = c.targetMoves;
        WalkTarget target =
            moves ? WalkTarget::Computed([&passes, first, moved] { return passes++ == 0 ? first : moved; })
                  : WalkTarget::At(c.target);
        WalkRun run;
        engine::SequenceHandle walk = unit.StartSequence(unit.MoveTo(WalkSurface::Custom(c.surface), target));
        run.path.push_back(o.transform().position());
        while (walk.IsRunning() && run.frames < 5000) {
            world.Frame(kFrame);
            ++run.frames;
            run.path.push_back(o.transform().position());
        }
        Manager::SpeedBoost = {};
        return run;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    engine::World world;
};

std::vector<WalkCase> WalkCases() {
    std::vector<WalkCase> cases;
    {
        WalkCase c{"TargetNearerThanNearEnough"};
        c.target = {1.0f, 0.0f, 0.3f};  // 1.04 away
        c.frames = 0;
        c.end = {0, 0, 0};
        cases.push_back(c);
    }
    {
        // 100 units/s at 60 frames: 1.67 per step; the second step passes the target.
        WalkCase c{"OvershootLandsOnTargetColumn"};
        c.surface = StepAt(2.5f, 0.5f);
        c.target = {3, 0, 0};
        c.speed = 100.0f;
        c.frames = 2;
        c.end = {3, 0.5f, 0};
        c.maxY = 0.5f;
        cases.push_back(c);
    }
    {
        WalkCase c{"TargetMovesBehindTheStart"};
        c.target = {5, 0, 0};
        c.targetMoves = true;
        c.movedTarget = {-5, 0, 0};
        c.frames = 1;
        c.end = {-5, 0, 0};
        cases.push_back(c);
    }
    {
        WalkCase c{"StepOf0.6IsSnappedNotJumped"};
        c.surface = StepAt(1.5f, 0.6f);
        c.target = {4, 0, 0};
        c.frames = 30;
        c.framesSlack = 2;
        c.end = {3, 0.6f, 0};  // arrived within 1.1 of the target
        c.maxY = 0.6f;
        cases.push_back(c);
    }
    {
        // A jump of length 1 with arc height 1: its middle is 0.5 up the step plus 1.
        WalkCase c{"StepOf1IsJumped"};
        c.surface = StepAt(1.5f, 1.0f);
        c.target = {4, 0, 0};
        // 29 steps of 0.1 less the 10 the jump covers, plus 21 frames in the air.
        c.frames = 40;
        c.framesSlack = 1;
        c.end = {3, 1, 0};
        // y = s + sin(pi s) peaks at s = 0.6.
        c.maxY = 0.6f + std::sin(0.6f * 3.14159265f);
        c.maxYSlack = 0.01f;
        cases.push_back(c);
    }
    {
        // Standing on a height of 2 with a drop at x = 2.5: the prediction probe sees it, the
        // fall probe (distance 0) never does, so the unit walks on and drops when it gets there.
        WalkCase c{"DropSeenOnlyByThePredictionProbe"};
        c.surface = StepAt(2.5f, 0.0f, 2.0f);
        c.start = {0, 2, 0};
        c.target = {5, 0, 0};
        c.fall = 0.0f;
        c.frames = 40;
        c.framesSlack = 2;
        c.end = {4, 0, 0};
        c.maxY = 2.0f;
        cases.push_back(c);
    }
    {
        // The same drop with a fall probe of 0.5, both probes past the edge at x = 2.55 from
        // x = 2.1 on: the unit jumps down the probe distance of 1 (to 3.1) in 20 frames, over
        // an arc of height 1 on the line from 2 down to 0, then walks on to 4.
        WalkCase c{"DropSeenByBothProbesIsJumped"};
        c.surface = StepAt(2.55f, 0.0f, 2.0f);
        c.start = {0, 2, 0};
        c.target = {5.05f, 0, 0};
        // 39 steps of 0.1 less the 10 the jump covers, plus 21 frames in the air.
        c.frames = 50;
        c.framesSlack = 1;
        c.end = {4, 0, 0};
        // y = 2 - 2s + sin(pi s) peaks where pi cos(pi s) = 2.
        const float peak = std::acos(2.0f / 3.14159265f) / 3.14159265f;
        c.maxY = 2.0f - 2.0f * peak + std::sin(3.14159265f * peak);
        c.maxYSlack = 0.01f;
        cases.push_back(c);
    }
    {
        WalkCase c{"PlainStep"};
        c.target = {10, 0, 0};
        c.frames = 90;
        c.framesSlack = 2;
        c.end = {9, 0, 0};
        c.firstStep = 6.0f / 60.0f;
        cases.push_back(c);
    }
    {
        WalkCase c{"GameBoostDoublesTheStep"};
        c.target = {10, 0, 0};
        c.gameBoosts = 1;
        c.frames = 45;
        c.framesSlack = 2;
        c.end = {9, 0, 0};
        c.firstStep = 2.0f * 6.0f / 60.0f;
        cases.push_back(c);
    }
    {
        WalkCase c{"GameAndLocalBoostsAdd"};
        c.target = {10, 0, 0};
        c.gameBoosts = 1;
        c.localBoost = true;
        c.frames = 30;
        c.framesSlack = 2;
        c.end = {9, 0, 0};
        c.firstStep = 3.0f * 6.0f / 60.0f;
        cases.push_back(c);
    }
    return cases;
}

TEST_F(WalkTest, Cases) {
    for (const WalkCase& c : WalkCases()) {
        SCOPED_TRACE(c.name);
        const WalkRun run = Run(c);
        EXPECT_NEAR(run.frames, c.frames, c.framesSlack);
        const glm::vec3 end = run.path.back();
        EXPECT_NEAR(end.x, c.end.x, 1e-3f);
        EXPECT_NEAR(end.y, c.end.y, 1e-4f);
        EXPECT_NEAR(end.z, c.end.z, 1e-4f);
        float top = -1e9f;
        for (const glm::vec3& p : run.path) top = std::max(top, p.y);
        EXPECT_NEAR(top, std::max(c.maxY, c.start.y), c.maxYSlack);
        if (c.firstStep > 0.0f) {
            EXPECT_NEAR(run.path.front().x - c.start.x, c.firstStep, 1e-4f);
        }
    }
}

TEST_F(WalkTest, JumpCoversTheProbeDistanceInTwiceItsWalkingTime) {
    WalkCase c{"Jump"};
    c.surface = StepAt(1.5f, 1.0f);
    c.target = {4, 0, 0};
    c.jumpPredict = 1.0f;
    const WalkRun run = Run(c);
    // The arc: from the first point off the ground to the landing on the step.
    size_t takeOff = 0, landing = 0;
    for (size_t i = 1; i < run.path.size(); ++i) {
        const float ground = c.surface(run.path[i]);
        if (!takeOff && run.path[i].y > ground + 1e-3f) takeOff = i - 1;
        if (takeOff && !landing && i > takeOff + 1 && std::fabs(run.path[i].y - 1.0f) < 1e-5f &&
            run.path[i].x >= 1.5f) {
            landing = i;
            break;
        }
    }
    ASSERT_GT(takeOff, 0u);
    ASSERT_GT(landing, takeOff);
    // Duration 2 j / speed = 1/3 s = 20 frames; the landing comes in the frame t first exceeds it.
    EXPECT_NEAR(static_cast<int>(landing - takeOff), 21, 1);
    // The jump covers j = 1; the pass after the landing runs in the same frame and adds a step.
    EXPECT_NEAR(run.path[landing].x - run.path[takeOff].x, 1.0f + 6.0f / 60.0f, 1e-4f);
}

TEST_F(WalkTest, IsOverDestAlongTheLineOnly) {
    const glm::vec3 src(0, 0, 0), dest(10, 5, 0);
    struct Case {
        glm::vec3 value;
        bool over;
    } cases[] = {{{5, 0, 0}, false},
                 {{10, 99, 0}, false},
                 {{10.01f, 0, 0}, true},
                 {{-0.01f, 0, 3}, true},
                 {{5, 0, 40}, false}};
    for (const Case& c : cases) EXPECT_EQ(WalkingObject::IsOverDest(src, dest, c.value), c.over);
    EXPECT_FALSE(WalkingObject::IsOverDest(src, src, {3, 0, 0})) << "a line of no length has no beyond";
}

struct WaitCase {
    const char* name;
    float time;
    int gameBoosts;
    bool localBoost;
    int frames;  // frames until the wait ends
};

TEST_F(WalkTest, LocalWaitsRunFasterUnderBoosts) {
    const WaitCase cases[] = {
        {"Plain3s", 3.0f, 0, false, 181},
        {"GameBoost3sLasts1.5s", 3.0f, 1, false, 91},
        {"BothBoosts", 3.0f, 1, true, 61},
        {"ZeroLastsOneFrame", 0.0f, 0, false, 1},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.gameBoosts; ++i) Manager::SpeedBoost.Add();
        engine::SceneObject& o = world.CreateObject(c.name);
        WalkingObject& unit = o.AddComponent<WalkingObject>();
        unit.localSpeedBoosted = c.localBoost;
        world.Frame(kFrame);
        engine::SequenceHandle wait = unit.StartSequence(unit.WaitLocalTime(c.time));
        int frames = 0;
        while (wait.IsRunning() && frames < 1000) {
            world.Frame(kFrame);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        Manager::SpeedBoost = {};
    }
}

TEST_F(WalkTest, WaitWithProgressReportsTheFractionDone) {
    engine::SceneObject& o = world.CreateObject("unit");
    WalkingObject& unit = o.AddComponent<WalkingObject>();
    unit.progress = 0.7f;
    world.Frame(kFrame);
    engine::SequenceHandle wait = unit.StartSequence(unit.WaitLocalTimeProgress(1.0f));
    EXPECT_EQ(unit.progress, 0.0f) << "progress starts at 0";
    Frames(30);
    EXPECT_NEAR(unit.progress, 0.5f, 1e-4f);
    Frames(31);
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_EQ(unit.progress, 1.0f);
}

TEST(BarTest, ShownOnlyWhileATaskIsUnderWay) {
    engine::log::SetConsoleOutput(false);
    engine::World world;
    engine::SceneObject& o = world.CreateObject("bar");
    engine::ui::RectTransform& rect = o.AddComponent<engine::ui::RectTransform>();
    engine::ui::Image& image = o.AddComponent<engine::ui::Image>();
    Ui::Bar& bar = o.AddComponent<Ui::Bar>();
    bar.fill.Reset(&image);
    struct Case {
        float value;
        bool shown;
        float fill;
    } cases[] = {{0.0f, false, 0.0f},     {0.0005f, false, 0.0005f}, {0.001f, false, 0.001f},
                 {0.002f, true, 0.002f},  {0.5f, true, 0.5f},        {0.998f, true, 0.998f},
                 {0.999f, false, 0.999f}, {1.0f, false, 1.0f},       {1.7f, false, 1.0f},
                 {-3.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar.SetFillAmount(c.value);
        EXPECT_EQ(o.activeSelf(), c.shown);
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.fill);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.fill);
    }
    EXPECT_EQ(bar.rt.get(), &rect);
}

}  // namespace
}  // namespace Tollerby::Systems
