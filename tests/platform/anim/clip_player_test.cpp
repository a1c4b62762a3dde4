/*
 * Checks clip playback at three levels: clips from inline JSON played on a small popup, an
 * animator that picks clips by boolean parameters, and the clips and a controller that ship with
 * the game. A popup test plays, queues or samples a clip, advances the world in steps of 1/60 s
 * and reads the values the tracks wrote into the components. A clip's time and speed carry over
 * from one call to the next, so the order of steps within a test matters.
 */
#include "platform/anim/clip_player.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::anim {
namespace {

// The player knows a clip by the name in its JSON, such as Appear; the Test passed here is not
// what the tests ask for.
std::shared_ptr<AnimationClip> Clip(const char* json) {
    return AnimationClip::FromJson(Json::parse(json), "Test", "test clip");
}

class ClipPlayerTest : public ::testing::Test {
protected:
    // Track paths are relative to the player's object: an empty path is the popup itself, Fill its
    // child of that name.
    ClipPlayerTest() {
        root = &world.CreateObject("Popup");
        root->AddComponent<ui::RectTransform>();
        fill = &world.CreateObject("Fill", root).AddComponent<ui::Image>();
        group = &root->AddComponent<ui::CanvasGroup>();
        player = &root->AddComponent<ClipPlayer>();
        // The scale overshoots to 1.2 at 0.5 s and the fill steps from 0 to 1 there, so a sample
        // on either side of the middle tells the two kinds of interpolation apart. With no wrap
        // given, the clip plays once.
        player->AddClip(Clip(R"({"name": "Appear", "length": 1.0, "tracks": [
            {"path": "", "property": "Transform.localScale", "keys": [[0, [0, 0, 1]], [0.5, [1.2, 1.2, 1]], [1, [1, 1, 1]]]},
            {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [1, 1]]},
            {"path": "Fill", "property": "Image.fillAmount", "interpolation": "step", "keys": [[0, 0], [0.5, 1]]},
            {"path": "", "property": "RectTransform.anchoredPosition.y", "keys": [[0, -100], [1, 0]]} ]})"));
        // It drives just the graphic's alpha, which Appear doesn't touch, so the group's alpha
        // keeps its value while Pulse plays.
        player->AddClip(Clip(R"({"name": "Pulse", "length": 0.5, "tracks": [
            {"path": "Fill", "property": "Graphic.alpha", "keys": [[0, 1], [0.5, 1]]} ]})"));
    }
    // Adding 0.5 rounds to the nearest frame; without it a product such as 62.999 would lose one.
    // Run(0.25) is 15 frames.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.Frame(1.0 / 60);
    }
    World world;
    SceneObject* root = nullptr;
    ui::Image* fill = nullptr;
    ui::CanvasGroup* group = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, SamplingBetweenKeysInterpolatesEachTrack) {
    struct Case {
        float t, scale, alpha, fill, y;
    };
    // At 0.25 the scale is halfway to its 1.2 key, so 0.6; at 0.75 it is halfway back to 1, so
    // 1.1. A time of 2 lies past the end and gives the last keys.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f, -100.0f}, Case{0.25f, 0.6f, 0.25f, 0.0f, -75.0f},
                          Case{0.75f, 1.1f, 0.75f, 1.0f, -25.0f}, Case{2.0f, 1.0f, 1.0f, 1.0f, 0.0f}}) {
        ASSERT_TRUE(player->Sample("Appear", c.t));
        EXPECT_NEAR(root->transform().localScale().x, c.scale, 1e-5) << c.t;
        EXPECT_FLOAT_EQ(root->transform().localScale().z, 1.0f);
        EXPECT_NEAR(group->alpha, c.alpha, 1e-5) << c.t;
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill) << c.t;
        EXPECT_NEAR(root->GetComponent<ui::RectTransform>()->anchoredPosition().y, c.y, 1e-4) << c.t;
    }
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, PlayingForwardEndsAtTheEndAndBackwardEndsAtTimeZero) {
    player->Play("Appear");
    EXPECT_TRUE(player->IsPlaying("Appear"));
    Run(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    Run(0.6);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // the end pose stays
    // Ending rewinds the clip, which is why the next Play, with speed -1, finds time 0 and has to
    // begin at the far end: 0.25 s later the alpha is 0.75.
    EXPECT_FLOAT_EQ(player->GetState("Appear")->time, 0.0f);

    player->SetSpeed("Appear", -1.0f);
    player->Play("Appear");  // from 0 backward: starts at the end
    Run(0.25);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4);
    EXPECT_TRUE(player->IsPlaying());
    Run(0.8);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(player->GetState("Appear")->time, 0.0f);

    // Set time and speed, then play: it runs from there at that speed.
    player->SetSpeed("Appear", 2.0f);
    // At double speed 0.2 s covers 0.4 of the clip, from 0.5 to 0.9. The 0.5 is there before a
    // frame has run.
    player->SetTime("Appear", 0.5f);
    player->Play("Appear");
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    Run(0.2);
    EXPECT_NEAR(group->alpha, 0.9f, 1e-3);
}

TEST_F(ClipPlayerTest, QueuedClipsStartWhenTheOthersEndAndStopEndsEverything) {
    player->Play("Appear");
    player->PlayQueued("Pulse");
    EXPECT_FALSE(player->IsPlaying("Pulse"));
    Run(1.05);
    EXPECT_TRUE(player->IsPlaying("Pulse"));
    player->Play("Appear");
    EXPECT_FALSE(player->IsPlaying("Pulse"));  // Play stops the others
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // Queuing on an idle player plays at once.
    player->PlayQueued("Pulse");
    EXPECT_TRUE(player->IsPlaying("Pulse"));
}

TEST_F(ClipPlayerTest, EveryWayOfStoppingLeavesAnIdlePlayerThatStartsAgainAtOnce) {
    const struct {
        const char* stop;
        std::function<void()> apply;
    } cases[] = {
        {"it plays to its end", [&] { Run(1.05); }},
        {"Stop()", [&] { player->Stop(); }},
        {"Stop(name)", [&] { player->Stop("Appear"); }},
        {"another clip plays and ends",
         [&] {
             player->Play("Pulse");
             Run(0.55);
         }},
    };
    for (const auto& c : cases) {
        // Play goes on from the time it finds, so an alpha of 0.25 after 0.25 s also shows that
        // the round before left the clip rewound.
        player->Play("Appear");
        Run(0.25);
        EXPECT_NEAR(group->alpha, 0.25f, 1e-4) << c.stop;
        c.apply();
        EXPECT_FALSE(player->IsPlaying()) << c.stop;
        group->alpha = 0.5f;
        Run(0.1);
        EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "an idle player writes nothing, after " << c.stop;
        // Queued on an idle player, a clip plays at once and animates from the next frame.
        player->PlayQueued("Appear");
        EXPECT_TRUE(player->IsPlaying("Appear")) << c.stop;
        Run(0.5);
        EXPECT_NEAR(group->alpha, 0.5f, 1e-4) << c.stop;
        player->Stop();
    }
}

TEST_F(ClipPlayerTest, LoopingClipsWrap) {
    player->AddClip(Clip(R"({"name": "Spin", "wrap": "Loop", "tracks": [
        {"path": "", "property": "Transform.localEulerAngles.z", "keys": [[0, 0], [1, 90]]} ]})"));
    player->Play("Spin");
    // The length comes from the last key, 1 s, so 1.25 s wraps to 0.25 and gives a quarter of 90
    // degrees.
    Run(1.25);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(root->transform().localEulerAngles().z, 22.5f, 0.05f);
}

TEST_F(ClipPlayerTest, OneAngleTracksKeepTheOtherAnglesEvenWhenSomethingElseTurnsTheObject) {
    player->AddClip(Clip(R"({"name": "Wheel", "wrap": "Loop", "tracks": [
        {"path": "", "property": "Transform.localEulerAngles.z", "keys": [[0, 0], [1, 360]]} ]})"));
    root->transform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    player->Play("Wheel");
    // A full turn a second gives 90 degrees here and 180 after the next quarter second. The other
    // two angles have to be read afresh when the track writes: values remembered from the start
    // would put back the 30 degree tilt.
    Run(0.25);
    EXPECT_NEAR(root->transform().localEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_NEAR(root->transform().localEulerAngles().z, 90.0f, 0.05f);
    // A script tilts it between frames: the track keeps the new tilt, not the one it wrote.
    root->transform().SetLocalEulerAngles({0.0f, 45.0f, 90.0f});
    Run(0.25);
    EXPECT_NEAR(root->transform().localEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(root->transform().localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(root->transform().localEulerAngles().z, 180.0f, 0.05f);
}

TEST_F(ClipPlayerTest, TracksBoundToADestroyedObjectDoNothing) {
    ASSERT_TRUE(player->Sample("Appear", 0.25f));  // binds every track, the fill's too
    world.Destroy(&fill->sceneObject());
    // The frame lets the destruction go through, leaving the fill's track bound to an object that
    // is gone.
    world.Frame(1.0 / 60);
    ASSERT_TRUE(player->Sample("Appear", 0.75f));
    EXPECT_NEAR(group->alpha, 0.75f, 1e-5);  // the tracks on the object itself still apply
    EXPECT_NEAR(root->transform().localScale().x, 1.1f, 1e-5);
}

TEST_F(ClipPlayerTest, MissingObjectsPropertiesAndClipsAreReportedOnceAndSkipped) {
    log::Capture capture;
    player->AddClip(Clip(R"({"name": "Broken", "length": 1, "tracks": [
        {"path": "Nowhere", "property": "Graphic.alpha", "keys": [[0, 0], [1, 1]]},
        {"path": "", "property": "Transform.wobble", "keys": [[0, 0], [1, 1]]},
        {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [1, 1]]} ]})"));
    player->Play("Broken");
    Run(0.5);
    // Playing a clip that is already under way does not rewind it: 0.5 s and 0.6 s together pass
    // the 1 s end, so the alpha reaches 1 and not 0.6.
    player->Play("Broken");
    Run(0.6);
    EXPECT_EQ(capture.Matching("Nowhere").size(), 1u);
    EXPECT_EQ(capture.Matching("wobble").size(), 1u);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // the good track still plays
    EXPECT_FALSE(player->Play("NoSuchClip"));
    EXPECT_FALSE(player->Play("NoSuchClip"));
    EXPECT_EQ(capture.Matching("NoSuchClip").size(), 1u);
}

TEST_F(ClipPlayerTest, ActiveTracksStepAndClipsLoadFromContent) {
    log::Capture capture;
    player->AddClip(Clip(R"({"name": "Blink", "length": 1, "tracks": [
        {"path": "Fill", "property": "active", "keys": [[0, false], [0.5, true]]} ]})"));
    player->Sample("Blink", 0.49f);
    EXPECT_FALSE(fill->sceneObject().activeSelf());
    // Fill must still be reached after the first sample has switched it off, or this one could not
    // switch it back on.
    player->Sample("Blink", 0.5f);
    EXPECT_TRUE(fill->sceneObject().activeSelf());
    EXPECT_FALSE(player->AddClip(std::string("Clips/NoSuchFile")));
    EXPECT_GE(capture.CountErrors(), 1u);
}

TEST(AnimatorTest, BooleanParametersChooseTheClip) {
    World world;
    SceneObject& o = world.CreateObject("Worker");
    auto& player = o.AddComponent<ClipPlayer>();
    player.AddClip(AnimationClip::FromJson(
        Json::parse(R"({"name": "Idle", "wrap": "Loop", "length": 1, "tracks": []})"), "", ""));
    player.AddClip(AnimationClip::FromJson(
        Json::parse(R"({"name": "Walk", "wrap": "Loop", "length": 1, "tracks": []})"), "", ""));
    // Without a wrap this clip ends after 0.5 s, which the atClipEnd transition out of Cheer waits
    // for.
    player.AddClip(
        AnimationClip::FromJson(Json::parse(R"({"name": "Cheer", "length": 0.5, "tracks": []})"), "", ""));
    auto& animator = o.AddComponent<Animator>();
    animator.LoadController(Json::parse(R"({
        "parameters": {"walk": false, "cheer": false},
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}, {"name": "Cheer", "clip": "Cheer"}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "when": {"walk": true}},
            {"from": "Walk", "to": "Idle", "when": {"walk": false}},
            {"from": "Any", "to": "Cheer", "when": {"cheer": true}},
            {"from": "Cheer", "to": "Idle", "atClipEnd": true}]})"),
                            "test controller");
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(player.IsPlaying("Idle"));
    // SetBool takes the transition within the call, so no frame is needed between it and the
    // checks.
    animator.SetBool("walk", true);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(player.IsPlaying("Walk"));
    animator.SetBool("walk", false);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetBool("cheer", true);
    EXPECT_EQ(animator.currentState(), "Cheer");
    // Cleared before the clip ends, or the transition from Any would be open again as soon as Idle
    // is reached. The 40 frames are 0.67 s, past Cheer's 0.5.
    animator.SetBool("cheer", false);
    for (int i = 0; i < 40; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(animator.currentState(), "Idle");
    log::Capture capture;
    animator.SetBool("run", true);
    EXPECT_EQ(capture.Matching("run").size(), 1u);
}

}  // namespace
}  // namespace engine::anim

#include <filesystem>

#include "platform/content/resources.hpp"

namespace engine::anim {
namespace {

TEST(ContentClips, EveryShippedClipAndControllerLoadsCleanly) {
    log::Capture capture;
    World world;
    int clips = 0;
    for (const auto& e : std::filesystem::directory_iterator(DefaultContentDir() + "/Clips")) {
        // The iterator doesn't go into subfolders, and the Controllers folder itself is passed
        // over here because it has no .json extension.
        if (e.path().extension() != ".json") continue;
        const auto clip = AnimationClip::Load(world.resources(), "Clips/" + e.path().stem().string());
        ASSERT_NE(clip, nullptr) << e.path();
        EXPECT_GT(clip->length, 0.0f) << e.path();
        EXPECT_FALSE(clip->tracks.empty()) << e.path();
        ++clips;
    }
    // A lower bound, so that an empty folder can't pass by giving the loop nothing to check.
    EXPECT_GE(clips, 7);
    SceneObject& o = world.CreateObject("Marker");
    o.AddComponent<ui::RectTransform>();
    o.AddComponent<ui::Image>();
    auto& animator = o.AddComponent<Animator>();
    animator.LoadController(*world.resources().LoadJson("Clips/Controllers/PulseMarker"), "PulseMarker");
    animator.SetBool("active", true);
    EXPECT_EQ(animator.currentState(), "Pulse");
    EXPECT_EQ(capture.CountErrors(), 0u);
}

}  // namespace
}  // namespace engine::anim
