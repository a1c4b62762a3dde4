/*
 * Checks when an EffectBurst emits particles, where they start and what hiding its parent does to
 * them. Each test builds effects through the fixture, whose particle system emits nothing by
 * itself, so the particle count is the number of bursts times 12. Frames are run between the steps
 * because starting and hiding take effect as the world advances.
 */
#include "building/effect_burst.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::Visual {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class EffectBurstTest : public ::testing::Test {
protected:
    // The effect hangs under parent, so that a test can hide it without switching off the effect's
    // own object.
    EffectBurst& Effect(bool burstOnStart) {
        engine::SceneObject& o = world.CreateObject("Effect", &parent);
        o.transform().SetPosition({1, 0, 1});
        engine::ParticleSystem& ps = o.AddComponent<engine::ParticleSystem>();
        ps.emitting = false;
        // Particles live for one second, far longer than the few frames a test runs, so none
        // expires before it is counted.
        ps.lifetime = {1.0f, 1.0f};
        // With no radius each particle starts exactly at the burst point, which allows the exact
        // comparisons of origin.
        ps.shapeRadius = 0.0f;
        EffectBurst& b = o.AddComponent<EffectBurst>();
        b.count = 12;
        b.burstOnStart = burstOnStart;
        return b;
    }
    static engine::ParticleSystem& Particles(EffectBurst& b) {
        return *b.sceneObject().GetComponent<engine::ParticleSystem>();
    }

    engine::World world;
    // Created from world, which must therefore be declared before it.
    engine::SceneObject& parent = world.CreateObject("Parent");
};

TEST_F(EffectBurstTest, BurstsOnceWhenItAppearsUnlessKeptToBurstWhereAsked) {
    EffectBurst& once = Effect(true);
    EffectBurst& kept = Effect(false);
    world.Frame(kFrame);
    // The second frame would show a repeated burst as 24 particles.
    world.Frame(kFrame);
    EXPECT_EQ(Particles(once).particleCount(), 12u);
    for (const engine::Particle& p : Particles(once).particles()) EXPECT_EQ(p.origin, glm::vec3(1, 0, 1));
    EXPECT_EQ(Particles(kept).particleCount(), 0u);

    kept.BurstAt({5, 2, 0});
    kept.BurstAt({-3, 0, 4});
    ASSERT_EQ(Particles(kept).particleCount(), 24u);
    // Counting per origin shows that the second burst added its own 12 and did not move the first.
    int first = 0, second = 0;
    for (const engine::Particle& p : Particles(kept).particles()) {
        first += p.origin == glm::vec3(5, 2, 0);
        second += p.origin == glm::vec3(-3, 0, 4);
    }
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 12);
}

// A kept effect hidden mid-puff (its parent put away) shows nothing frozen when it comes back.
TEST_F(EffectBurstTest, HiddenItsParticlesGoAndDoNotComeBack) {
    EffectBurst& kept = Effect(false);
    world.Frame(kFrame);
    kept.BurstAt({0, 0, 0});
    world.Frame(kFrame);
    parent.SetActive(false);
    world.Frame(kFrame);
    parent.SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(Particles(kept).particleCount(), 0u);
    kept.BurstAt({0, 0, 0});
    EXPECT_EQ(Particles(kept).particleCount(), 12u) << "and it still bursts";
}

}  // namespace
}  // namespace Tollerby::Visual
