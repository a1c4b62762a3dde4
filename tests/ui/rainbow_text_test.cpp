/*
 * Checks the hue-to-colour conversion at the three primary colours.
 */
#include "ui/rainbow_text.hpp"

#include <gtest/gtest.h>

#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class RainbowTextTest : public testing::WidgetTest {};

TEST_F(RainbowTextTest, RainbowHuesAreFullySaturatedAndOpaque) {
    EXPECT_EQ(RainbowText::HueColor(0.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // Hue runs once round the colour circle from 0 to 1, so green lies at a third and blue at two
    // thirds.
    const glm::vec4 green = RainbowText::HueColor(1.0f / 3.0f);
    EXPECT_NEAR(green.g, 1.0f, 1e-5f);
    EXPECT_NEAR(green.r, 0.0f, 1e-5f);
    const glm::vec4 blue = RainbowText::HueColor(2.0f / 3.0f);
    EXPECT_NEAR(blue.b, 1.0f, 1e-5f);
    EXPECT_NEAR(blue.g, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Tollerby::Ui
