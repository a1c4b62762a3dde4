/*
 * Checks how ReleaseAnimationTransitionButton treats a hover that follows a click, by clicking,
 * moving away, waiting a number of frames and hovering again. Soon after the release the clip it
 * started is still playing; after a longer wait the hover plays Normal.
 */
#include "ui/animation_transition_button.hpp"

#include <gtest/gtest.h>

#include "platform/anim/clip_player.hpp"
#include "ui/widgets_fixture.hpp"

namespace Tollerby::Ui {
namespace {

struct ReleaseCase {
    const char* name;
    int framesAfterRelease;
    // "Highlighted" in the short case is the clip the release started, not one the hover brought
    // about.
    const char* expected;  // the clip playing after the hover
};

class ReleaseButtonTest : public testing::WidgetTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseButtonTest, AHighlightRightAfterAReleaseIsDroppedLaterItPlaysNormal) {
    const ReleaseCase& c = GetParam();
    engine::SceneObject& o = AddTarget("Claim", {0.0f, 0.0f}, {200.0f, 80.0f});
    auto& player = o.AddComponent<engine::anim::ClipPlayer>();
    // Clips are added by path but asked for below by their own names, such as "Highlighted".
    for (const char* clip : {"Clips/ButtonNormal", "Clips/ButtonHighlighted", "Clips/ButtonPressed"})
        ASSERT_TRUE(player.AddClip(clip));
    o.AddComponent<ReleaseAnimationTransitionButton>();
    auto pointer = Pointer();
    const glm::vec2 centre = CentreOf("Canvas/Claim");
    pointer.MouseDown(centre);
    pointer.MouseUp(centre);  // the release effect: the highlighted clip
    EXPECT_TRUE(player.IsPlaying("Highlighted"));
    // Leaving the button first makes the later move a new hover.
    pointer.MouseMove({5.0f, 5.0f});
    pointer.Frames(c.framesAfterRelease);
    pointer.MouseMove(centre);  // hovering asks for Highlighted
    EXPECT_TRUE(player.IsPlaying(c.expected)) << c.expected;
}

INSTANTIATE_TEST_SUITE_P(Delays, ReleaseButtonTest,
                         ::testing::Values(ReleaseCase{"TenthOfASecond", 5, "Highlighted"},
                                           ReleaseCase{"ThreeTenths", 17, "Normal"}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace Tollerby::Ui
