/*
 * Runs a train through its braking and starting sequences frame by frame and checks the speed it
 * gives the rail strip, the ramp's angle, the sounds, the camera's pose and what the cycle is
 * told. TrainTest builds the camera pivot and, through MakeTrain, a train with two tiny clips
 * whose progress can be read off as an angle. A second fixture with a bare world checks how
 * approach points are picked from the anchors and what stands in for a missing one.
 */
#include "journey/train.hpp"

#include <algorithm>
#include <cmath>

#include "journey/cam_pivot.hpp"
#include "journey_fixture.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/gfx/camera.hpp"

namespace Tollerby::journey_test {
namespace {

using Systems::Train;

// One track turns the object at path from 0 to 90 degrees about x over the clip's length, so the
// angle tells how far the clip has played: 45 is halfway.
std::shared_ptr<const engine::anim::AnimationClip> Clip(const std::string& name, const std::string& path,
                                                        float length, const char* wrap) {
    const std::string json = R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) +
                             R"(, "wrap": ")" + wrap + R"(", "tracks": [{"path": ")" + path +
                             R"(", "property": "Transform.localEulerAngles.x",
                             "keys": [[0, 0], [)" +
                             std::to_string(length) + R"(, 90]]}]})";
    return engine::anim::AnimationClip::FromJson(engine::Json::parse(json), name, "test");
}

class TrainTest : public JourneyFixture {
protected:
    // The pivot stays inactive until its camera and poses are filled in. The two poses differ in z
    // (-9 against 3) and in size (9 against 11), so a test can tell which one the camera holds.
    TrainTest() {
        engine::SceneObject& pivotObject = world.CreateObject("Pivot");
        pivotObject.SetActive(false);
        engine::SceneObject& camObject = world.CreateObject("Camera", &pivotObject);
        camera = &camObject.AddComponent<engine::Camera>();
        camera->SetTargetSize(1000, 500);
        pivot = &pivotObject.AddComponent<CamPivot>();
        pivot->cam = camera;
        pivot->runLocalPos = {0, 0, -9};
        pivot->buildLocalPos = {0, 0, 3};
        pivot->runSize = 9.0f;
        pivot->buildSize = 11.0f;
        pivot->transitionTime = 1.0f;
        pivotObject.SetActive(true);
    }

    // The three parameters are the braking curve's values, and the defaults make a valid curve
    // that brakes for two seconds. The root is inactive until the end because a Train checks its
    // fields as soon as it is added to an active object, when the anchors would still be unset.
    Train& MakeTrain(float base = 10.0f, float x = 9.0f, float time = 2.0f) {
        engine::SceneObject& root = world.CreateObject("Train");
        root.SetActive(false);
        // The clip tracks find these children by name. Each clip turns its own child, so the
        // running clip can't disturb the ramp angle the tests read.
        world.CreateObject("Ramp", &root);
        world.CreateObject("Wheel", &root);
        engine::anim::ClipPlayer& anim = root.AddComponent<engine::anim::ClipPlayer>();
        anim.AddClip(Clip("Run", "Wheel", 0.5f, "Loop"));
        anim.AddClip(Clip("Transform", "Ramp", 1.0f, "Once"));
        Train& t = root.AddComponent<Train>();
        t.anim = &anim;
        t.brakeTime = time;
        t.fullSpeed = 10.0f;
        t.brakeLogBase = base;
        t.brakeLogX = x;
        t.runClip = "Run";
        t.transformClip = "Transform";
        for (auto* anchor : {&t.workerHome, &t.deposit, &t.depositStand, &t.leftWaypoint0, &t.leftWaypoint1,
                             &t.rightWaypoint0, &t.rightWaypoint1})
            *anchor = &world.CreateObject("anchor", &root);
        root.SetActive(true);
        return t;
    }

    float RampAngle(Train& t) { return t.sceneObject().Find("Ramp")->transform().localEulerAngles().x; }

    engine::Camera* camera = nullptr;
    CamPivot* pivot = nullptr;
};

TEST_F(TrainTest, BrakingSlowsTheStripToAStopThenTurnsIntoTheStationForm) {
    Settle();
    Train& t = MakeTrain();
    t.GoImmediate();
    EXPECT_FLOAT_EQ(rails->speed, 10.0f);
    Frames(150);
    EXPECT_TRUE(LoopPlaying());
    EXPECT_FLOAT_EQ(LoopVolume(), 1.0f) << "faded in";
    t.Brake();
    EXPECT_FLOAT_EQ(rails->speed, 10.0f) << "the first frame sets full speed";
    float previous = rails->speed;
    int frames = 0;
    // The cap makes a train that never stops fail the count below instead of hanging the test.
    while (rails->speed > 0.0f && frames < 1000) {
        Frames(1);
        EXPECT_LE(rails->speed, previous);
        previous = rails->speed;
        ++frames;
    }
    EXPECT_NEAR(frames, 121, 1) << "two seconds of braking";
    EXPECT_EQ(Hisses(), 1u);
    EXPECT_FALSE(LoopPlaying()) << "faded out over the brake";
    EXPECT_TRUE(pivot->transitionSequence.IsRunning()) << "the camera moves to the build pose";
    EXPECT_TRUE(cycle.calls.empty()) << "not before the transform clip has played";
    // Both the transform clip and the camera move take one second, so 70 frames finish them with
    // about ten to spare.
    Frames(70);
    EXPECT_EQ(cycle.calls, (std::vector<std::string>{"Stopped"}));
    EXPECT_NEAR(RampAngle(t), 90.0f, 0.01f);
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(0, 0, 3));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 11.0f);
}

// Counted from Go, the ramp turns back for 60 frames and the speed then rises for 120. The checks
// fall at frame 30 (still turning), 65 (ramp down, wheels running), 125 (about halfway up) and 195
// (past the end at 180), and the cycle is told TrainRun between the last two.
TEST_F(TrainTest, StartingTurnsBackThenAcceleratesToFullSpeed) {
    Settle();
    Train& t = MakeTrain();
    t.BrakeImmediate(true);
    Frames(30);  // past the hiss's throttle
    EXPECT_NEAR(RampAngle(t), 90.0f, 0.01f) << "the station form at once";
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(0, 0, 3)) << "the build pose at once";
    t.Go();
    EXPECT_EQ(Hisses(), 1u);
    Frames(30);
    EXPECT_FLOAT_EQ(rails->speed, 0.0f) << "still turning back";
    Frames(35);
    EXPECT_NEAR(RampAngle(t), 0.0f, 0.01f);
    EXPECT_TRUE(LoopPlaying());
    EXPECT_TRUE(t.anim->IsPlaying("Run"));
    Frames(60);
    EXPECT_GT(rails->speed, 5.0f);
    EXPECT_LT(rails->speed, 10.0f);
    EXPECT_TRUE(cycle.calls.empty());
    Frames(70);
    EXPECT_FLOAT_EQ(rails->speed, 10.0f);
    EXPECT_EQ(cycle.calls, (std::vector<std::string>{"TrainRun"}));
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(0, 0, -9)) << "the run pose";
}

TEST_F(TrainTest, BrakeDuringTheStartSequenceStopsItWithoutARunCallback) {
    Settle();
    Train& t = MakeTrain();
    t.BrakeImmediate(false);
    Frames(1);
    t.Go();
    Frames(30);  // halfway through turning back
    t.Brake();
    EXPECT_FLOAT_EQ(rails->speed, 10.0f) << "braking always starts from full speed";
    Frames(1);
    EXPECT_LT(rails->speed, 10.0f);
    // Braking takes 120 frames and the station form 60 more. 300 would also be long enough for a
    // start sequence left running to report TrainRun.
    Frames(300);
    EXPECT_FLOAT_EQ(rails->speed, 0.0f);
    EXPECT_EQ(cycle.calls, (std::vector<std::string>{"Stopped"}));
}

TEST_F(TrainTest, GoDuringBrakingStopsTheBrakeSequence) {
    Settle();
    Train& t = MakeTrain();
    t.GoImmediate();
    t.Brake();
    Frames(30);
    t.Go();
    // An abandoned brake would need about 150 more frames to report Stopped (90 of braking, 60 of
    // transforming), so its absence after 400 shows the sequence was really stopped.
    Frames(400);
    EXPECT_FLOAT_EQ(rails->speed, 10.0f);
    EXPECT_EQ(cycle.calls, (std::vector<std::string>{"TrainRun"}));
}

TEST_F(TrainTest, InvalidCurveValuesAreReportedAndReplaced) {
    struct Case {
        float base, x, time;
        const char* line;
    } cases[] = {{1.0f, 9.0f, 2.0f, "brakeLogBase 1 is not a logarithm base"},
                 {0.0f, 9.0f, 2.0f, "brakeLogBase 0 is not a logarithm base"},
                 {-3.0f, 9.0f, 2.0f, "brakeLogBase -3 is not a logarithm base"},
                 {10.0f, 0.0f, 2.0f, "brakeLogX 0 is not positive"},
                 {10.0f, 9.0f, 0.0f, "brakeTime 0 is not positive"}};
    // Each case spoils one value and leaves the others valid. Base 1 is no use because its
    // logarithm divides by ln 1, which is 0; zero and negative numbers have no logarithm to divide
    // by.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine::log::Capture log;
        Train& t = MakeTrain(c.base, c.x, c.time);
        EXPECT_EQ(log.Matching(c.line).size(), 1u);
        const Systems::SpeedCurve curve = t.Curve();
        EXPECT_TRUE(curve.logBase > 0.0f && curve.logBase != 1.0f);
        EXPECT_GT(curve.logX, 0.0f);
        EXPECT_GT(curve.time, 0.0f);
        for (float s : {0.0f, 0.5f, 1.0f}) {
            EXPECT_TRUE(std::isfinite(Systems::BrakingSpeed(curve, s)));
            EXPECT_TRUE(std::isfinite(Systems::AcceleratingSpeed(curve, s)));
        }
    }
}

TEST_F(TrainTest, WithoutARailStripTheTrainStandsAndSaysNothingWrong) {
    Train& t = MakeTrain();
    // With no strip to drive, Speed() is 0 even after GoImmediate, yet braking still runs its
    // course and tells the cycle: 120 frames plus 60 fit in the 200.
    Game::Instance->decos.Reset();
    t.GoImmediate();
    EXPECT_EQ(t.Speed(), 0.0f);
    t.Brake();
    Frames(200);
    EXPECT_EQ(cycle.calls, (std::vector<std::string>{"Stopped"}));
}

class TrainAnchorTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetConsoleOutput(false); }

    engine::Ref<engine::SceneObject> At(engine::SceneObject& parent, glm::vec3 p) {
        engine::SceneObject& o = world.CreateObject("anchor", &parent);
        o.transform().SetPosition(p);
        return engine::Ref<engine::SceneObject>(&o);
    }

    engine::World world;
};

TEST_F(TrainAnchorTest, ApproachPointsLieOnTheSideFacingThePosition) {
    engine::SceneObject& root = world.CreateObject("Train");
    root.SetActive(false);
    Train& t = root.AddComponent<Train>();
    t.workerHome = At(root, {0, 0, 0});
    t.deposit = At(root, {0, 1, 0});
    t.depositStand = At(root, {0, 0, 2});
    t.leftWaypoint0 = At(root, {-5, 0, -3});
    t.leftWaypoint1 = At(root, {5, 0, -3});
    t.rightWaypoint0 = At(root, {-5, 0, 3});
    t.rightWaypoint1 = At(root, {5, 0, 3});
    root.SetActive(true);
    // The dividing line is the stand's z of 2, not the train's 0: 2.01 picks the right segment at
    // z 3, while 2.0 itself falls to the left one at -3.
    struct Case {
        float z;
        float side;  // z of the segment expected
    } cases[] = {{2.01f, 3.0f}, {40.0f, 3.0f}, {2.0f, -3.0f}, {-9.0f, -3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        float lo = 1e9f, hi = -1e9f;
        // The point is drawn at random. With an even spread, 15% of draws land beyond 3.5 at each
        // end, so 200 draws practically can't miss one.
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 p = t.GetWaypointPositionFrom({1, 0, c.z});
            EXPECT_FLOAT_EQ(p.z, c.side);
            EXPECT_GE(p.x, -5.0f);
            EXPECT_LE(p.x, 5.0f);
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        EXPECT_LT(lo, -3.5f) << "spread along the whole segment";
        EXPECT_GT(hi, 3.5f);
    }
}

TEST_F(TrainAnchorTest, AMissingAnchorIsReportedAndTheTrainStandsIn) {
    engine::log::Capture log;
    engine::SceneObject& root = world.CreateObject("Train");
    root.transform().SetPosition({7, 0, -3});
    Train& t = root.AddComponent<Train>();
    EXPECT_EQ(log.Matching("no workerHome authored").size(), 1u);
    EXPECT_EQ(t.PointOf(t.workerHome), glm::vec3(7, 0, -3));
    // Both ends of the segment fall back to the train's position, so the point is the same
    // whichever side and place are drawn.
    const glm::vec3 p = t.GetWaypointPositionFrom({0, 0, 10});
    EXPECT_NEAR(p.x, 7.0f, 1e-5f);
    EXPECT_NEAR(p.z, -3.0f, 1e-5f);
}

}  // namespace
}  // namespace Tollerby::journey_test
