// The fix tutorial stops the game until its button is pressed.

#include "ui/fix_tutorial.hpp"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class FixTutorialTest : public engine::ui::testing::UiFixture {
protected:
    FixTutorialTest() {
        button = &AddButton("Tab", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        button->onClick.AddListener([this] { ++presses; });
        other = &AddButton("Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {200, 100}});
        engine::SceneObject& h = Add("Fix", {});
        fix = &h.AddComponent<FixTutorial>();
        h.SetActive(false);
    }
    FixTutorial* fix = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Button* other = nullptr;
    int presses = 0;
};

TEST_F(FixTutorialTest, StopsGameTimeUntilTheButtonIsPressedThenRestoresIt) {
    fix->AttachTo(*button);
    world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(fix->sceneObject().activeSelf());
    EXPECT_EQ(fix->sceneObject().parent(), &button->sceneObject());

    ASSERT_TRUE(ui.Click("Canvas/Other"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);

    ASSERT_TRUE(ui.Click("Canvas/Tab"));
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(fix->sceneObject().activeSelf());
    EXPECT_FALSE(fix->IsAttached());
}

TEST_F(FixTutorialTest, AttachingElsewhereLeavesThePreviousButtonAlone) {
    fix->AttachTo(*button);
    fix->AttachTo(*other);
    EXPECT_EQ(button->onClick.listenerCount(), 1u);  // only the test's own
    ASSERT_TRUE(ui.Click("Canvas/Tab"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    ASSERT_TRUE(ui.Click("Canvas/Other"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace Tollerby::Ui
