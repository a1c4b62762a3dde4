/*
 * Runs two shine effects from one sync component and checks that both get the same factor from a
 * repeating curve.
 */
#include "ui/shine_factor_sync.hpp"

#include <gtest/gtest.h>

#include "platform/ui/shine_effect.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class ShineFactorSyncTest : public testing::HudTest {};

TEST_F(ShineFactorSyncTest, EveryShineSweepsInStepAndTheCurveRepeats) {
    auto& a = AddUi("A").AddComponent<engine::ui::ShineEffect>();
    auto& b = AddUi("B").AddComponent<engine::ui::ShineEffect>();
    auto& sync = canvasObject->AddComponent<ShineFactorSync>();
    sync.shines = {engine::Ref<engine::ui::ShineEffect>(&a), engine::Ref<engine::ui::ShineEffect>(&b)};
    // Climbs from 0 to 1 in the first second and rests at 1 for the next, so the whole cycle lasts
    // two seconds.
    sync.curve.keys = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    world->Frame(0.5);
    const float half = a.effectFactor;
    // Halfway up the climb; the wide bounds leave the curve free to ease between its keys.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    EXPECT_FLOAT_EQ(b.effectFactor, half);
    world->Frame(0.3);
    world->Frame(0.3);
    world->Frame(0.3);  // 1.4 s: resting at the top
    EXPECT_FLOAT_EQ(a.effectFactor, 1.0f);
    world->Frame(0.3);
    world->Frame(0.3);
    world->Frame(0.3);  // 2.3 s: the curve started again at 0.3 s
    EXPECT_LT(a.effectFactor, half);
    EXPECT_FLOAT_EQ(b.effectFactor, a.effectFactor);
}

}  // namespace
}  // namespace Tollerby::Ui
