/*
 * Checks that a button's interactability follows the canvas groups on the objects above it,
 * whatever way those groups or the hierarchy change. The fixture builds a canvas holding a panel,
 * a row and a button, with a second panel beside the first. Each case supplies one change and the
 * answer expected after it. The shared test body asks the button before and after the change, then
 * runs one frame and checks the selection state too. Many cases also ask in the middle of their
 * change, so that an answer remembered at that point would be caught if it went stale.
 */
#include "platform/ui/selectable.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

constexpr double kDt = 1.0 / 60.0;

// A button in a row in a panel, and a second panel beside them, each asked once before the
// change so that whatever it remembers of the groups above is in use.
class SelectableTest : public UiFixture {
public:
    using UiFixture::Add;
    using UiFixture::AddImage;
    using UiFixture::canvasObject;
    using UiFixture::world;
    SelectableTest() {
        panel = &Add("Panel", {});
        row = &Add("Row", {}, panel);
        button = &AddButton("Button", {}, row);
        other = &Add("Other", {});
    }
    // The button sits under row, row under panel, and panel and other are both under the canvas.
    // Cases use other as the place to move things to.
    SceneObject* panel = nullptr;
    SceneObject* row = nullptr;
    Button* button = nullptr;
    SceneObject* other = nullptr;
};

// One change to the groups or the hierarchy, with the answer it must lead to. The name becomes
// part of the test's name, so it must be unique and hold letters and digits only, without spaces.
struct GroupCase {
    const char* name;
    // The fixture comes in as an argument because the cases are built before any test object
    // exists, so they have nothing to capture. This is also why the fixture's members are public.
    std::function<void(SelectableTest&)> change;
    bool interactableAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GroupCase. Without it a failure would print the bytes of the struct.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class SelectableGroups : public SelectableTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(SelectableGroups, InteractabilityFollowsTheGroupsAbove) {
    ASSERT_TRUE(button->IsInteractable());
    GetParam().change(*this);
    // Asked before the body runs a frame, so the answer must be right on demand and not only after
    // an update.
    EXPECT_EQ(button->IsInteractable(), GetParam().interactableAfter);
    // The look of the control follows within a frame.
    world.Frame(kDt);
    // Compared as two booleans, so the cases that end interactable also prove that the control is
    // not left looking disabled.
    EXPECT_EQ(button->currentSelectionState() == Selectable::SelectionState::Disabled,
              !GetParam().interactableAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SelectableGroups,
    ::testing::Values(GroupCase{"AGroupIsAddedAbove",
                                [](SelectableTest& f) {
                                    // The group arrives after the button has already answered once
                                    // with no group above it.
                                    f.panel->AddComponent<CanvasGroup>().interactable = false;
                                },
                                false},
                      GroupCase{"AGroupAboveTurnsOff",
                                [](SelectableTest& f) {
                                    // A new group lets input through, as the next check shows. The
                                    // flag is then set as a plain field, so its value has to be
                                    // read afresh at each ask.
                                    auto& group = f.row->AddComponent<CanvasGroup>();
                                    EXPECT_TRUE(f.button->IsInteractable());
                                    group.interactable = false;
                                },
                                false},
                      GroupCase{"TheBlockingGroupIsSwitchedOff",
                                [](SelectableTest& f) {
                                    auto& group = f.panel->AddComponent<CanvasGroup>();
                                    group.interactable = false;
                                    EXPECT_FALSE(f.button->IsInteractable());
                                    // The flag is still false here; a disabled group must not
                                    // count at all.
                                    group.SetEnabled(false);
                                },
                                true},
                      GroupCase{"TheBlockingGroupIsDestroyed",
                                [](SelectableTest& f) {
                                    auto& group = f.panel->AddComponent<CanvasGroup>();
                                    group.interactable = false;
                                    EXPECT_FALSE(f.button->IsInteractable());
                                    f.world.Destroy(&group);
                                    // Gives the destruction a frame to go through before the body
                                    // asks again.
                                    f.world.Frame(kDt);
                                },
                                true},
                      GroupCase{"ANearerGroupIgnoresItsParents",
                                [](SelectableTest& f) {
                                    f.panel->AddComponent<CanvasGroup>().interactable = false;
                                    EXPECT_FALSE(f.button->IsInteractable());
                                    // The row's group is interactable itself and cuts off the
                                    // panel's, so the walk upwards ends with nothing blocking.
                                    f.row->AddComponent<CanvasGroup>().ignoreParentGroups = true;
                                },
                                true},
                      GroupCase{"AGroupBesideTheIgnoringOneStillCounts",
                                [](SelectableTest& f) {
                                    f.row->AddComponent<CanvasGroup>().ignoreParentGroups = true;
                                    EXPECT_TRUE(f.button->IsInteractable());
                                    // Both groups are on the same object. Ignoring parents shuts
                                    // out the objects above, not the other groups beside it, so
                                    // the search must finish the whole object before it stops.
                                    f.row->AddComponent<CanvasGroup>().interactable = false;
                                },
                                false},
                      GroupCase{"TheRowMovesUnderABlockedPanel",
                                [](SelectableTest& f) {
                                    f.other->AddComponent<CanvasGroup>().interactable = false;
                                    EXPECT_TRUE(f.button->IsInteractable());
                                    // The button itself is not touched: its parent changes parent,
                                    // and the button must notice a move further up.
                                    f.row->SetParent(f.other);
                                },
                                false},
                      GroupCase{"TheButtonLeavesTheBlockedPanel",
                                [](SelectableTest& f) {
                                    f.panel->AddComponent<CanvasGroup>().interactable = false;
                                    EXPECT_FALSE(f.button->IsInteractable());
                                    // Only the button moves; the row stays behind under the
                                    // blocked panel.
                                    f.button->sceneObject().SetParent(f.other);
                                },
                                true},
                      GroupCase{"AnObjectWithABlockingGroupComesBetweenTheRowAndThePanel",
                                [](SelectableTest& f) {
                                    SceneObject& middle = f.Add("Middle", {}, f.panel);
                                    middle.AddComponent<CanvasGroup>().interactable = false;
                                    // The new object is still a sibling of the row, so its
                                    // blocking group is not above the button until the row moves
                                    // under it.
                                    EXPECT_TRUE(f.button->IsInteractable());
                                    f.row->SetParent(&middle);
                                },
                                false},
                      GroupCase{"ACoinComesUnderTheCanvasAndTheGroupAboveTurnsOff",
                                [](SelectableTest& f) {
                                    auto& group = f.panel->AddComponent<CanvasGroup>();
                                    EXPECT_TRUE(f.button->IsInteractable());
                                    // Adding an unrelated image elsewhere under the canvas must
                                    // not change the answer, nor make the button miss the later
                                    // change to the group it already knew.
                                    f.AddImage("Coin", {}).SetRaycastTarget(false);
                                    EXPECT_TRUE(f.button->IsInteractable());
                                    group.interactable = false;
                                },
                                false},
                      GroupCase{"TheBlockingGroupGoesAndAnOpenOneComes",
                                [](SelectableTest& f) {
                                    auto& group = f.row->AddComponent<CanvasGroup>();
                                    group.interactable = false;
                                    EXPECT_FALSE(f.button->IsInteractable());
                                    f.world.Destroy(&group);
                                    f.world.Frame(kDt);
                                    // The replacement is on the same object as the destroyed group
                                    // and keeps its defaults, so neither the old group nor its
                                    // false flag may linger.
                                    f.row->AddComponent<CanvasGroup>();
                                },
                                true},
                      GroupCase{"ThePanelBecomesARootOfItsOwn",
                                [](SelectableTest& f) {
                                    f.canvasObject->AddComponent<CanvasGroup>().interactable = false;
                                    EXPECT_FALSE(f.button->IsInteractable());
                                    // The blocking group is on the canvas, so taking the panel out
                                    // of the canvas leaves none above the button.
                                    f.panel->SetParent(nullptr);
                                },
                                true}),
    [](const ::testing::TestParamInfo<GroupCase>& p) { return p.param.name; });

}  // namespace
}  // namespace engine::ui::testing
