/*
 * Checks the two-look switches, where one of two child buttons shows at a time. The toggle picks
 * its look from toggleOn and fires a different event from each; the other switch picks it from
 * whether it is interactable. In both tests a frame runs between the change and the check of the
 * looks.
 */
#include "ui/interactable_buttons.hpp"

#include <gtest/gtest.h>

#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class InteractableButtonsTest : public testing::WidgetTest {
protected:
    // A switch with its two looks as child buttons filling it.
    template <class T>
    T& Switch(const std::string& name) {
        // Both looks share one place and size, so only the active one should take the click. The
        // parent is active again only after enable and disable are set, so the component does not
        // start without them.
        engine::SceneObject& o = AddUi(name, {0.0f, 0.0f}, {160.0f, 80.0f});
        o.SetActive(false);  // wired once its looks exist
        auto& on = AddTarget("On", {0.0f, 0.0f}, {160.0f, 80.0f}, &o).AddComponent<engine::ui::Button>();
        auto& off = AddTarget("Off", {0.0f, 0.0f}, {160.0f, 80.0f}, &o).AddComponent<engine::ui::Button>();
        auto& s = o.AddComponent<T>();
        s.enable.Reset(&on);
        s.disable.Reset(&off);
        o.SetActive(true);
        return s;
    }
};

TEST_F(InteractableButtonsTest, AToggleThatIsOffShowsItsOffLookAndClickingItFiresOffClick) {
    auto& sound = Switch<InteractableToggleButton>("Sound");
    sound.toggleOn = false;
    int on = 0, off = 0;
    sound.onClick.AddListener([&on] { ++on; });
    sound.offClick.AddListener([&off] { ++off; });
    Frames(1);
    EXPECT_FALSE(sound.enable->sceneObject().activeSelf());
    EXPECT_TRUE(sound.disable->sceneObject().activeSelf());
    EXPECT_TRUE(Pointer().Click("Canvas/Sound/Off"));
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 0);
    // The test sets the state itself, then clicks the other look to reach onClick.
    sound.toggleOn = true;
    Frames(1);
    EXPECT_TRUE(Pointer().Click("Canvas/Sound/On"));
    EXPECT_EQ(on, 1);
}

TEST_F(InteractableButtonsTest, TheTwoLooksFollowWhetherTheButtonIsInteractable) {
    auto& buy = Switch<InteractableTwoButton>("Buy");
    buy.SetInteractable(false);
    Frames(1);
    EXPECT_FALSE(buy.enable->sceneObject().activeSelf());
    EXPECT_TRUE(buy.disable->sceneObject().activeSelf());
    buy.SetInteractable(true);
    Frames(1);
    EXPECT_TRUE(buy.enable->sceneObject().activeSelf());
    EXPECT_FALSE(buy.disable->sceneObject().activeSelf());
}

}  // namespace
}  // namespace Tollerby::Ui
