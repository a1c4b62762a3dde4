/*
 * Drives mouse and touch input through a screen with two buttons and checks which element receives
 * it. The fixture counts clicks on both buttons, and a counter in the world counts presses that no
 * UI element covered, so a test can tell where a press ended up. Hover, drag, tint and canvas
 * groups are checked through the same fixture. The last test, which needs the clip player, follows
 * in a namespace block of its own.
 */
#include "platform/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/canvas.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

// World input as a game uses it: a press counts only when the pointer is not over the UI.
class WorldTapCounter : public Component {
public:
    int taps = 0;

protected:
    void Update() override {
        const InputState& in = world().input();
        const IPointerOverUi* ui = in.pointerOverUi();
        // Pointer -1 is the mouse. If nothing is there to answer for the UI, the press counts.
        if (in.GetMouseButtonDown(0) && !(ui && ui->IsPointerOverUi(-1))) ++taps;
    }
};

// Records the pointer events an element receives.
class EventLog : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    glm::vec2 dragged{0.0f};
    void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    // Moves are added up, not listed, so the event list does not depend on how many steps a drag
    // takes.
    void OnDrag(const PointerEventData& e) override { dragged += e.delta; }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() {
        // Centred 200 pixels left of the middle: 640 - 200 = 440 at height 360, the point kLeft.
        // At 160 by 80 it spans x 360 to 520 and y 320 to 400, so kEmpty at height 600 is clear of
        // both buttons.
        left = &AddButton("Left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {160, 80}});
        right = &AddButton("Right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {160, 80}});
        left->onClick.AddListener([this] { ++leftClicks; });
        right->onClick.AddListener([this] { ++rightClicks; });
        counter = &world.CreateObject("Ground").AddComponent<WorldTapCounter>();
    }
    const glm::vec2 kLeft{440, 360}, kRight{840, 360}, kEmpty{640, 600};
    Button* left = nullptr;
    Button* right = nullptr;
    WorldTapCounter* counter = nullptr;
    int leftClicks = 0, rightClicks = 0;
};

TEST_F(EventSystemTest, AClickIsADownAndAnUpOnTheSameElement) {
    EXPECT_TRUE(ui.Click("Canvas/Left"));
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);

    // Down on one button, up on the other: neither is clicked.
    ui.MouseDown(kLeft);
    ui.MouseUp(kRight);
    // Down on empty screen, up on a button: not a click either.
    ui.MouseDown(kEmpty);
    ui.MouseUp(kRight);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);

    // Sliding off and back onto the same button before releasing is still a click.
    ui.MouseDown(kRight);
    // 840 + 300 = 1140 is past the button's right edge at 920. What counts is where the press
    // began and where it is released.
    ui.MouseMove(kRight + glm::vec2(300, 0));
    ui.MouseUp(kRight);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(EventSystemTest, APressOverAButtonIsOnUiAndNotPassedToTheWorld) {
    ui.MouseDown(kLeft);
    EXPECT_TRUE(events->IsPointerOverUi(-1));
    ui.MouseUp(kLeft);
    EXPECT_EQ(counter->taps, 0);
    EXPECT_EQ(leftClicks, 1);

    ui.ClickAt(kEmpty);
    EXPECT_FALSE(events->IsPointerOverUi(-1));
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(EventSystemTest, ATouchOverAButtonAndASecondTouchElsewhereIsOnUi) {
    ui.TouchBegin(0, kEmpty);
    EXPECT_FALSE(events->IsPointerOverUi(0));
    ui.TouchBegin(1, kLeft);
    EXPECT_EQ(world.input().pointerOverUi(), events) << "the event system answers the question";
    EXPECT_TRUE(events->IsPointerOverUi(1));
    // Each finger is answered for on its own: finger 1 on the button does not put finger 0 over
    // the UI.
    EXPECT_FALSE(events->IsPointerOverUi(0));
    // A finger that is not down is over nothing.
    EXPECT_FALSE(events->IsPointerOverUi(7));
    ui.TouchEnd(1, kLeft);
    EXPECT_EQ(leftClicks, 1);
    ui.TouchEnd(0, kEmpty);
    // After the release and one more frame the finger is no longer down, so it too is over
    // nothing.
    ui.Frames(1);
    EXPECT_FALSE(events->IsPointerOverUi(1));
}

TEST_F(EventSystemTest, ANonInteractableButtonStopsReceivingClicksButStillCoversTheWorld) {
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 1);
    // Stops the click but not the hit test: the button still takes the press, and taps stays 0.
    left->SetInteractable(false);
    EXPECT_EQ(left->currentSelectionState(), Selectable::SelectionState::Disabled);
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(counter->taps, 0);
    left->SetInteractable(true);
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 2);
}

TEST_F(EventSystemTest, CanvasGroupsGateInteractionAndHitTests) {
    auto& group = left->sceneObject().AddComponent<CanvasGroup>();
    // Disables the button but leaves it in the hit test; blocksRaycasts below takes it out. The
    // single tap at the end shows that only the second press reached the world.
    group.interactable = false;
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(left->currentSelectionState(), Selectable::SelectionState::Disabled);
    group.interactable = true;
    group.blocksRaycasts = false;
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(counter->taps, 1);  // the press went through to the world
}

TEST_F(EventSystemTest, ListenersCanBeRemoved) {
    int extra = 0;
    const auto id = left->onClick.AddListener([&] { ++extra; });
    ui.ClickAt(kLeft);
    // Only this id is removed: the fixture's own listener goes on and reaches 2.
    left->onClick.RemoveListener(id);
    ui.ClickAt(kLeft);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(leftClicks, 2);
}

TEST_F(EventSystemTest, TheTopmostElementTakesThePointer) {
    // A later sibling draws on top: a dimmer over everything takes every press.
    Image& dimmer = AddImage("Dimmer", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    dimmer.color = {0, 0, 0, 0};  // invisible, still blocking
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(counter->taps, 0);
    dimmer.SetRaycastTarget(false);
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 1);
    // A canvas with a higher sorting order is above this one.
    SceneObject& top = world.CreateObject("Top");
    top.AddComponent<Canvas>().sortingOrder = 5;
    // A 50 by 50 button over the centre of Left, so kLeft lies on both and the sorting order
    // decides.
    AddButton("Cover", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {50, 50}}, &top);
    ui.ClickAt(kLeft);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(RaycastUi(world, kLeft)->sceneObject().name(), "Cover");
}

TEST_F(EventSystemTest, HoverAndDragEventsReachTheirElements) {
    EventLog& log = left->sceneObject().AddComponent<EventLog>();
    ui.MouseMove(kEmpty);
    ui.MouseMove(kLeft);
    ui.MouseMove(kEmpty);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter", "exit"}));
    log.events.clear();
    // The drag handler is the button itself, so the button keeps its press; releasing over it
    // after the drag still clicks it.
    ui.Drag(kLeft, kLeft + glm::vec2(40, 0), 4);
    // The drag ends at x 480, still inside the button, whose edge is at 520: no exit is logged and
    // the release counts as a click.
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter", "begin", "end"}));
    EXPECT_NEAR(log.dragged.x, 40.0f, 1e-3);
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheClick) {
    // The list fills the canvas and holds the drag handler; the item is its child, centred at 640
    // and 360 - 200 = 160. Once the 40 pixel drag begins, the list takes it and the item's press
    // is lost.
    SceneObject& list = Add("List", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    list.AddComponent<Image>();
    EventLog& log = list.AddComponent<EventLog>();
    AddButton("Item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {160, 80}}, &list);
    int itemClicks = 0;
    world.Find("Canvas/List/Item")->GetComponent<Button>()->onClick.AddListener([&] { ++itemClicks; });
    ui.Drag({640, 160}, {640, 200}, 5);
    EXPECT_EQ(itemClicks, 0);
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "begin"), log.events.end());
    // A small wobble below the drag threshold is still a click.
    ui.Drag({640, 160}, {644, 162}, 2);
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(EventSystemTest, ColourTintFollowsTheButtonState) {
    // With no fade the tint has its final value at once, so the test need not run frames in
    // between.
    left->colors.fadeDuration = 0.0f;
    left->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    left->colors.disabledColor = {1, 1, 1, 0.25f};
    auto* g = left->sceneObject().GetComponent<Graphic>();
    ui.MouseDown(kLeft);
    EXPECT_FLOAT_EQ(g->tint().r, 0.5f);
    ui.MouseUp(kLeft);
    // The pointer still rests on the button after the release, hence highlighted and not normal.
    EXPECT_EQ(left->currentSelectionState(), Selectable::SelectionState::Highlighted);
    left->SetInteractable(false);
    EXPECT_FLOAT_EQ(g->tint().a, 0.25f);
}

}  // namespace
}  // namespace engine::ui::testing

#include "platform/anim/clip_player.hpp"

namespace engine::ui::testing {
namespace {

TEST_F(EventSystemTest, TheAnimationModePlaysTheClipNamedByEachStatesTrigger) {
    left->transition = Selectable::Transition::Animation;
    // A name of its own shows that the trigger text is what selects the clip; no clip here is
    // called Pressed.
    left->animationTriggers.pressedTrigger = "Squash";
    auto& player = left->sceneObject().AddComponent<anim::ClipPlayer>();
    // The clips hold no tracks and so move nothing; the test looks only at which name is playing.
    for (const char* name : {"Normal", "Highlighted", "Squash", "Disabled"})
        player.AddClip(anim::AnimationClip::FromJson(
            Json::parse(std::string(R"({"name": ")") + name +
                        R"(", "wrap": "ClampForever", "length": 1, "tracks": []})"),
            "", ""));
    ui.MouseMove(kLeft);
    EXPECT_TRUE(player.IsPlaying("Highlighted"));
    ui.MouseDown(kLeft);
    EXPECT_TRUE(player.IsPlaying("Squash"));
    ui.MouseUp(kLeft);
    EXPECT_TRUE(player.IsPlaying("Highlighted"));
    // The pointer is still over the button: being disabled takes precedence over the hover.
    left->SetInteractable(false);
    EXPECT_TRUE(player.IsPlaying("Disabled"));
    left->SetInteractable(true);
    ui.MouseMove(kEmpty);
    EXPECT_TRUE(player.IsPlaying("Normal"));
}

}  // namespace
}  // namespace engine::ui::testing
