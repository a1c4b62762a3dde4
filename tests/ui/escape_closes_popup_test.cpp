/*
 * Checks that the escape key closes open popups from the top down, one for each press.
 * EscapeClosesPopup sits on the root that holds the popups and works through the close button of
 * the topmost one, so that button's click listeners run as they would for a tap.
 */
#include "ui/escape_closes_popup.hpp"

#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "ui/popup.hpp"
#include "ui/popup_button.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class EscapeClosesPopupTest : public testing::WidgetTest {
protected:
    // The PopupButton is what ties the close button to its popup; the extra listener only counts
    // clicks. It keeps the pointer, so the counter must outlive the popup's last click.
    Popup& AddPopup(engine::SceneObject& root, const std::string& name, int* closes) {
        engine::SceneObject& o = AddUi(name, {0.0f, 0.0f}, {400.0f, 300.0f}, &root);
        auto& popup = o.AddComponent<Popup>();
        engine::SceneObject& close = AddTarget("Close", {150.0f, 100.0f}, {60.0f, 60.0f}, &o);
        auto& button = close.AddComponent<engine::ui::Button>();
        auto& binding = close.AddComponent<PopupButton>();
        binding.popup.Reset(&popup);
        button.onClick.AddListener([closes] { ++*closes; });
        return popup;
    }
    void PressEscape() {
        world->input().BeginFrame();
        world->input().PressKey("escape");
        world->Frame(kFrame);
        // Released again so that the next call is a new press and not a key still held.
        world->input().ReleaseKey("escape");
    }
};

TEST_F(EscapeClosesPopupTest, EscapeClosesTheTopmostPopupThroughItsCloseButtonOneAtATime) {
    engine::SceneObject& root = AddUi("Popups", {0.0f, 0.0f}, {1280.0f, 720.0f});
    root.AddComponent<EscapeClosesPopup>();
    int lowerCloses = 0, upperCloses = 0;
    Popup& lower = AddPopup(root, "Lower", &lowerCloses);
    // Added after its sibling, so it is drawn above it and has to close first.
    Popup& upper = AddPopup(root, "Upper", &upperCloses);
    PressEscape();
    EXPECT_EQ(upperCloses, 1);
    EXPECT_FALSE(upper.isOpen());
    EXPECT_TRUE(lower.isOpen());
    PressEscape();
    EXPECT_EQ(lowerCloses, 1);
    EXPECT_FALSE(lower.isOpen());
    PressEscape();  // nothing left open
    EXPECT_EQ(lowerCloses + upperCloses, 2);
}

}  // namespace
}  // namespace Tollerby::Ui
