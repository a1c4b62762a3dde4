/*
 * Checks that a transition brings the ground's material to the values of another one, over time or
 * at once. The properties to blend are named in colorKeys and floatKeys, and the change lands on
 * Target(), the renderer's own material, while the shared asset keeps its colours.
 */
#include "journey/material_transition.hpp"

#include "journey_fixture.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/gfx/gfx_assets.hpp"

namespace Tollerby::journey_test {
namespace {

class MaterialTransitionTest : public JourneyFixture {
protected:
    void SetUp() override {
        // The first biome has to be in place before the start values are written, so that setting
        // it cannot fall into the fade.
        Settle();
        to = std::make_shared<engine::Material>("To", "Toon");
        to->SetColor("_LitColor", {1, 0, 0, 1});
        to->SetColor("_ShadowColor", {0, 0, 1, 1});
        to->SetFloat("_RimStrength", 0.8f);
        ground->floatKeys = {"_RimStrength"};
        ground->Target()->SetColor("_LitColor", {0, 1, 0, 1});
        ground->Target()->SetColor("_ShadowColor", {0, 0, 0, 1});
        ground->Target()->SetFloat("_RimStrength", 0.0f);
    }
    engine::MaterialPtr to;
};

TEST_F(MaterialTransitionTest, TheFadeBlendsEveryNamedPropertyAndEndsOnTheTarget) {
    ground->Transition(1.0f, to);
    // Half of the fade's 60 frames: red goes from 0 to 0.5, green from 1 to 0.5 and the rim from 0
    // to 0.4. One frame more or less is 0.017, within the tolerance.
    Frames(30);
    const engine::MaterialPtr m = ground->Target();
    EXPECT_NEAR(m->GetColor("_LitColor").r, 0.5f, 0.02f);
    EXPECT_NEAR(m->GetColor("_LitColor").g, 0.5f, 0.02f);
    EXPECT_NEAR(m->GetFloat("_RimStrength"), 0.4f, 0.02f);
    // Frame 70 is past the end at frame 60, so the colours are compared exactly, with no room for
    // a remainder of the blend.
    Frames(40);
    EXPECT_FALSE(ground->transitionSequence.IsRunning());
    EXPECT_EQ(m->GetColor("_LitColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m->GetColor("_ShadowColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_RimStrength"), 0.8f);
}

TEST_F(MaterialTransitionTest, OnlyTheRenderersOwnMaterialChanges) {
    const engine::MaterialPtr shared = world.services().gfxAssets().SharedMaterial("Meadow_Ground");
    ground->TransitionImmediate(*to);
    EXPECT_EQ(ground->Target()->GetColor("_LitColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(shared.get(), ground->Target().get());
    EXPECT_NE(shared->GetColor("_LitColor"), glm::vec4(1, 0, 0, 1));
}

TEST_F(MaterialTransitionTest, ATimeOfZeroCopiesAtOnce) {
    ground->Transition(0.0f, to);
    EXPECT_EQ(ground->Target()->GetColor("_LitColor"), glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace Tollerby::journey_test
