// The tab controls: which page shows, which buttons can be pressed, and the lock indicators.

#include "ui/tab_control.hpp"

#include <gtest/gtest.h>

#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Ui {
namespace {

// Builds the same three tabs for each kind of control, so the aliases below differ only in the
// type under test. Each tab has a button, a page and two indicators; the lock page is shared. The
// objects are made for every control, but only LockTabControl is given the indicators and the lock
// page.
template <class Control>
class TabFixture : public engine::ui::testing::UiFixture {
protected:
    TabFixture() {
        engine::SceneObject& root = Add("Tabs", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Inactive until the lists are filled and the listener is attached, so the control starts
        // with everything in place.
        root.SetActive(false);
        for (int i = 0; i < 3; ++i) {
            // The centres lie at x = -220, 0 and 220; with a width of 200 that leaves gaps of 20
            // units.
            engine::ui::Button& b = AddButton(
                "Tab" + std::to_string(i),
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {i * 220.0f - 220, -300}, {200, 80}}, &root);
            b.sceneObject().AddComponent<engine::ui::CanvasGroup>();
            tabButtons.push_back(&b);
            pages.push_back(&Add("Page" + std::to_string(i), {}, &root));
            on.push_back(&Add("On", {}, &b.sceneObject()));
            locked.push_back(&Add("Locked", {}, &b.sceneObject()));
        }
        lockPage = &Add("LockPage", {}, &root);
        control = &root.AddComponent<Control>();
        for (int i = 0; i < 3; ++i) {
            control->buttons.emplace_back(tabButtons[static_cast<size_t>(i)]);
            control->pages.emplace_back(pages[static_cast<size_t>(i)]);
        }
        // Decided at compile time: the other controls need not have these members, because this
        // branch is dropped for them.
        if constexpr (std::is_same_v<Control, LockTabControl>) {
            for (int i = 0; i < 3; ++i) {
                control->buttonActivateIndicators.emplace_back(on[static_cast<size_t>(i)]);
                control->buttonLockIndicators.emplace_back(locked[static_cast<size_t>(i)]);
            }
            control->lockPage.Reset(lockPage);
        }
        // Attached before activation so that the selection made at the start is counted too.
        control->tabChanged.AddListener([this] { ++changes; });
        root.SetActive(true);
        world.Frame(1.0 / 60);
    }
    Control* control = nullptr;
    std::vector<engine::ui::Button*> tabButtons;
    std::vector<engine::SceneObject*> pages, on, locked;
    engine::SceneObject* lockPage = nullptr;
    int changes = 0;
};

using PlainTabs = TabFixture<TabControl>;
using LockTabs = TabFixture<LockTabControl>;
using ClearTabs = TabFixture<TransparentButtonTabControl>;

TEST_F(PlainTabs, StartsOnTheFirstTabAndAClickShowsOnlyThatPage) {
    EXPECT_EQ(control->currentSelected, 0);
    EXPECT_TRUE(pages[0]->activeSelf());
    // The selected tab's button is closed, and opens again once another tab is chosen.
    EXPECT_FALSE(tabButtons[0]->interactable());
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Tab2"));
    EXPECT_EQ(control->currentSelected, 2);
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_FALSE(pages[1]->activeSelf());
    EXPECT_TRUE(pages[2]->activeSelf());
    EXPECT_TRUE(tabButtons[0]->interactable());
    EXPECT_FALSE(tabButtons[2]->interactable());
    EXPECT_EQ(changes, 2);  // the start, then the click
}

TEST_F(LockTabs, ALockedTabSelectedShowsTheLockPageAndTheLockIndicators) {
    // Tabs from this index on are locked: 1 leaves only tab 0 open.
    control->lockIndex = 1;
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Tab2"));
    EXPECT_EQ(control->currentSelected, 2);
    EXPECT_TRUE(lockPage->activeSelf());
    for (auto* page : pages) EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(on[0]->activeSelf());
    EXPECT_FALSE(locked[0]->activeSelf());
    for (size_t i : {1u, 2u}) {
        EXPECT_FALSE(on[i]->activeSelf()) << i;
        EXPECT_TRUE(locked[i]->activeSelf()) << i;
    }
    EXPECT_TRUE(tabButtons[0]->interactable());
    // A locked tab can still be pressed; only the selected one cannot.
    EXPECT_TRUE(tabButtons[1]->interactable());
    EXPECT_FALSE(tabButtons[2]->interactable());
}

TEST_F(LockTabs, UnlockingTheSelectedTabSwapsTheLockPageForItsOwn) {
    control->lockIndex = 1;
    // Tab 1 is the first locked one, so the lock page stands in for its own page.
    control->SelectTab(1);
    EXPECT_TRUE(lockPage->activeSelf());
    control->lockIndex = 2;
    // Raising lockIndex to 2 frees tab 1, and this call brings the pages and indicators into line
    // without a new selection.
    control->UpdateLocks();
    EXPECT_FALSE(lockPage->activeSelf());
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_TRUE(on[1]->activeSelf());
    EXPECT_TRUE(locked[2]->activeSelf());
}

TEST_F(ClearTabs, EveryButtonStaysClickableAndOnlyTheSelectedOneIsOpaque) {
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Tab1"));
    for (auto* b : tabButtons) EXPECT_TRUE(b->interactable());
    EXPECT_FLOAT_EQ(tabButtons[1]->sceneObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(tabButtons[0]->sceneObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 0.5f);
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Tab1"));
    // The start, the first click and the second click on the same tab: choosing the selected tab
    // again still raises tabChanged.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace Tollerby::Ui
