/*
 * Drives a camera rig with scripted input and transitions and checks its yaw, position and
 * orthographic size. The pivot carries the position and yaw, and its child camera the size. Drags,
 * pinches and the wheel change yaw or size directly within limits, while a transition blends
 * towards a pose over a set time and overrides a pinch made meanwhile. Expected numbers follow
 * from the limits, speeds and poses set in the fixture and from its step of 0.02 s, 50 frames to
 * the second.
 */
#include "journey/cam_pivot.hpp"

#include "journey_fixture.hpp"
#include "platform/gfx/camera.hpp"

namespace Tollerby::journey_test {
namespace {

class CamPivotTest : public ::testing::Test {
protected:
    // The pivot is inactive until the camera and poses are assigned, so it never wakes half
    // configured. The target is 1000 wide, which makes a drag of 500 exactly half the screen.
    CamPivotTest() {
        engine::log::SetConsoleOutput(false);
        engine::SceneObject& p = world.CreateObject("Pivot");
        p.SetActive(false);
        engine::SceneObject& c = world.CreateObject("Camera", &p);
        camera = &c.AddComponent<engine::Camera>();
        camera->SetTargetSize(1000, 500);
        camera->orthographicSize = 10.0f;
        pivot = &p.AddComponent<CamPivot>();
        pivot->cam = camera;
        pivot->runLocalPos = {0, 0, -8};
        pivot->buildLocalPos = {0, 0, 4};
        pivot->runSize = 9.0f;
        pivot->buildSize = 12.0f;
        pivot->runRotation = 20.0f;
        pivot->minZoomSize = 4.0f;
        pivot->maxZoomSize = 14.0f;
        pivot->yMin = -30.0f;
        pivot->yMax = 30.0f;
        pivot->rotationSpeed = 90.0f;
        pivot->transitionTime = 1.0f;
        pivot->moduleZLerp = 0.5f;
        pivot->moduleSize.keys = {{10, 8}, {30, 16}};
        p.SetActive(true);
        world.Frame(0.02);
    }

    // BeginFrame must come before the callback, so that the input set there belongs to the frame
    // that world.Frame then runs.
    void Frame(std::function<void(engine::InputState&)> input = {}) {
        world.input().BeginFrame();
        if (input) input(world.input());
        world.Frame(0.02);
    }

    // Press, move and release each get a frame of their own, so the pivot sees the press position
    // before the pointer moves.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Frame([&](engine::InputState& in) {
            in.SetMousePosition(from);
            in.PressMouse(0);
        });
        Frame([&](engine::InputState& in) { in.SetMousePosition(to); });
        Frame([&](engine::InputState& in) { in.ReleaseMouse(0); });
    }

    // The first frame only gives the starting distance between the fingers; the zoom comes from
    // the change in the second. Both touches stay down afterwards, so a caller that wants a fresh
    // pinch has to end them.
    void Pinch(glm::vec2 a1, glm::vec2 a2, glm::vec2 b1, glm::vec2 b2) {
        Frame([&](engine::InputState& in) {
            in.SetTouch({0, a1, engine::Touch::Phase::Began});
            in.SetTouch({1, a2, engine::Touch::Phase::Began});
        });
        Frame([&](engine::InputState& in) {
            in.SetTouch({0, b1, engine::Touch::Phase::Moved});
            in.SetTouch({1, b2, engine::Touch::Phase::Moved});
        });
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    CamPivot* pivot = nullptr;
};

TEST_F(CamPivotTest, ADragOfHalfTheScreenTurnsByHalfTheSpeedClampedToTheLimit) {
    pivot->yMax = 60.0f;
    // 500 / 1000 of the width at a speed of 90 turns by 45.
    Drag({100, 200}, {600, 260});
    EXPECT_NEAR(pivot->Rotation(), 45.0f, 1e-3f) << "vertical movement is ignored";
    // Another 45 would reach 90, so the raised yMax of 60 stops it.
    Drag({100, 200}, {600, 200});
    EXPECT_NEAR(pivot->Rotation(), 60.0f, 1e-3f);
    // 900 pixels to the left turn by -81: 60 - 81 = -21. The same drag again would give -102 and
    // stops at yMin, -30.
    Drag({900, 200}, {0, 200});
    EXPECT_NEAR(pivot->Rotation(), -21.0f, 1e-3f) << "below zero";
    Drag({900, 200}, {0, 200});
    EXPECT_NEAR(pivot->Rotation(), -30.0f, 1e-3f);
}

TEST_F(CamPivotTest, APressThatStartsOverTheUiNeverTurnsTheView) {
    struct OverUi final : engine::IPointerOverUi {
        bool over = true;
        bool IsPointerOverUi(int) const override { return over; }
    } ui;
    world.input().SetPointerOverUi(&ui);
    Frame([](engine::InputState& in) {
        in.SetMousePosition({100, 200});
        in.PressMouse(0);
    });
    ui.over = false;  // the pointer leaves the button while held
    Frame([](engine::InputState& in) { in.SetMousePosition({600, 200}); });
    Frame([](engine::InputState& in) { in.SetMousePosition({900, 200}); });
    EXPECT_NEAR(pivot->Rotation(), 0.0f, 1e-3f);
    // The fake is a local that dies before the fixture's world, so the input must let go of it
    // here.
    world.input().SetPointerOverUi(nullptr);
}

TEST_F(CamPivotTest, NoTurnWhenRotationIsOff) {
    pivot->rotateEnabled = false;
    Drag({100, 200}, {600, 200});
    EXPECT_NEAR(pivot->Rotation(), 0.0f, 1e-3f);
}

// The new size is size * from / to, held within 4 and 14: 10 * 200 / 400 = 5, 6 * 200 / 400 = 3
// becomes 4, and 10 * 400 / 200 = 20 becomes 14. When the fingers start at the same point there is
// no usable ratio, and the size stays at 10.
TEST_F(CamPivotTest, SpreadingTheFingersZoomsInFromTheSecondFrame) {
    struct Case {
        float from, to, size, expected;
    } cases[] = {{200, 400, 10, 5},  {200, 400, 6, 4}, {400, 200, 10, 14},
                 {300, 300, 10, 10}, {0, 0, 10, 10},   {0, 100, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.size);
        camera->orthographicSize = c.size;
        Pinch({100, 100}, {100 + c.from, 100}, {100, 100}, {100 + c.to, 100});
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected);
        // Both fingers are lifted and one empty frame is run, so the next case starts a new pinch
        // instead of continuing this one.
        Frame([](engine::InputState& in) {
            in.SetTouch({0, {}, engine::Touch::Phase::Ended});
            in.SetTouch({1, {}, engine::Touch::Phase::Ended});
        });
        Frame();
        EXPECT_FALSE(pivot->isDoubleTouch);
    }
}

TEST_F(CamPivotTest, TheWheelZoomsWithinTheLimits) {
    Frame([](engine::InputState& in) { in.AddScroll(1.0f); });
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.0f);
    // A large scroll the other way zooms out and stops at maxZoomSize.
    Frame([](engine::InputState& in) { in.AddScroll(-40.0f); });
    EXPECT_FLOAT_EQ(camera->orthographicSize, 14.0f);
}

TEST_F(CamPivotTest, TheLastBlendedFrameIsAtTheEndThenTheTargetIsExact) {
    pivot->RunTransition();
    int frames = 0;
    while (pivot->transitionSequence.IsRunning() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 50, 1) << "one second at 50 frames per second";
    // Exact equality holds because the target itself is written after the last blended frame.
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(0, 0, -8));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.0f);
    EXPECT_NEAR(pivot->Rotation(), 20.0f, 1e-3f);
}

TEST_F(CamPivotTest, AReplacedTransitionStartsFromWhereTheOldOneGot) {
    pivot->RunTransition();
    for (int i = 0; i < 25; ++i) Frame();  // half way: smoothstep(0.5) = 0.5
    const glm::vec3 halfway = pivot->transform().localPosition();
    // Halfway from 0 to -8 is -4. Near the middle the blend moves about 0.03 * 8 = 0.24 per frame,
    // so the tolerance of 0.3 allows for one frame either way.
    EXPECT_NEAR(halfway.z, -4.0f, 0.3f);
    const float yaw = pivot->Rotation();
    pivot->BuildTransition();
    EXPECT_EQ(pivot->transform().localPosition(), halfway) << "the build transition starts there";
    // 60 frames are 1.2 s, enough for the transition of one second to end.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(0, 0, 4));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.0f);
    EXPECT_NEAR(pivot->Rotation(), yaw, 1e-3f) << "the build pose keeps the yaw";
}

TEST_F(CamPivotTest, FramingAStationMovesPartOfTheWayInDepth) {
    pivot->BuildModuleTransition({3, 0, 8}, 20.0f);
    for (int i = 0; i < 60; ++i) Frame();
    // x is taken whole, while z goes only moduleZLerp of the way: 8 * 0.5 = 4. The size argument
    // 20 lies midway between the curve's keys 10 and 30, so the size is midway between 8 and 16,
    // which is 12.
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.0f) << "halfway along the size curve";
}

TEST_F(CamPivotTest, ATransitionWritesTheSizeOverAPinch) {
    pivot->BuildTransition();
    // Alone, this pinch from 200 to 400 would halve the size from 10 to 5. The blend from 10 up to
    // 12 is written over it, so the size never shows the drop.
    Pinch({100, 100}, {300, 100}, {100, 100}, {500, 100});
    EXPECT_GT(camera->orthographicSize, 9.9f) << "the transition's blend wins";
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.0f);
}

TEST_F(CamPivotTest, AnOutsidePivotIsReachedInTheRigsParentSpaceAndLeftForTheRunPose) {
    engine::SceneObject& parent = world.CreateObject("Rig");
    parent.transform().SetPosition({5, 0, 0});
    // The rig stands at x 5 and the workshop at (8, 0, 2), so the pivot's local target is (3, 0,
    // 2). Using the world position as it is would end at x 8.
    pivot->sceneObject().SetParent(&parent, false);
    engine::SceneObject& workshop = world.CreateObject("Workshop");
    workshop.transform().SetPosition({8, 0, 2});
    workshop.transform().SetLocalEulerAngles({0, 30, 0});
    pivot->attachTransitionTime = 0.5f;
    pivot->AttachToPivot(workshop);
    for (int i = 0; i < 30; ++i) Frame();
    const glm::vec3 p = pivot->transform().localPosition();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(pivot->Rotation(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f) << "the zoom stays";
    pivot->Detach();
    // 30 frames are 0.6 s. That covers attachTransitionTime but not the transitionTime of 1 s, so
    // the way back must use the shorter time as well.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(pivot->transform().localPosition(), glm::vec3(0, 0, -8));
    EXPECT_NEAR(pivot->Rotation(), 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.0f);
}

TEST(CamPivotContent, ATransitionTimeOfZeroIsReportedAndReplaced) {
    engine::log::SetConsoleOutput(false);
    engine::log::Capture log;
    engine::World world;
    engine::SceneObject& p = world.CreateObject("Pivot");
    // Kept inactive until the zero is set, because the time is checked when the pivot is
    // activated.
    p.SetActive(false);
    CamPivot& pivot = p.AddComponent<CamPivot>();
    pivot.transitionTime = 0.0f;
    p.SetActive(true);
    EXPECT_EQ(log.Matching("a transition time of 0 is not positive").size(), 1u);
    EXPECT_FLOAT_EQ(pivot.transitionTime, CamPivot::kDefaultTransitionTime);
}

}  // namespace
}  // namespace Tollerby::journey_test
