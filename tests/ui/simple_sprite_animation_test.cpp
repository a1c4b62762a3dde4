/*
 * Steps a three-sprite animation one interval at a time and records which sprite shows after each
 * step.
 */
#include "ui/simple_sprite_animation.hpp"

#include <gtest/gtest.h>

#include "platform/ui/image.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class SimpleSpriteAnimationTest : public testing::HudTest {};

TEST_F(SimpleSpriteAnimationTest, ShowsTheFirstSpriteTwiceThenCycles) {
    engine::SceneObject& o = AddUi("Flip");
    auto& image = o.AddComponent<engine::ui::Image>();
    auto& flip = o.AddComponent<SimpleSpriteAnimation>();
    flip.sprites = {"a", "b", "c"};
    flip.interval = 0.1f;
    flip.image.Reset(&image);
    std::string shown;
    Frames(1);
    shown += image.sprite;
    for (int i = 0; i < 6; ++i) {
        // Slightly longer than the interval of 0.1, so rounding cannot leave a step just short of
        // its change.
        world->Frame(0.101);  // one interval
        shown += image.sprite;
    }
    EXPECT_EQ(shown, "aabcabc") << "0, 0, 1, 2, 0, 1, 2";
}

}  // namespace
}  // namespace Tollerby::Ui
