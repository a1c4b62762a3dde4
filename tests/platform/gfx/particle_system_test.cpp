#include "platform/gfx/particle_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/frame_rate.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& Make() {
        SceneObject& o = world.CreateObject("Fx");
        o.transform().SetPosition({1, 2, 3});
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.emitting = false;
        ps.lifetime = {1.0f, 1.0f};
        ps.speed = {2.0f, 2.0f};
        ps.spread = 0.0f;
        return ps;
    }
    World world;
};

TEST_F(ParticleSystemTest, EmitNowRespectsTheCapAndParticlesDieAtTheirLifetime) {
    ParticleSystem& ps = Make();
    ps.maxParticles = 5;
    ps.Emit(8);
    EXPECT_EQ(ps.particleCount(), 5u);
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 5u);
    // Straight up at 2 units per second for half a second.
    EXPECT_NEAR(ps.particles()[0].position.y, 3.0f, 1e-4f);
    EXPECT_NEAR(ps.particles()[0].position.x, 1.0f, 1e-4f);
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmissionOnAndOff) {
    ParticleSystem& ps = Make();
    ps.emissionRate = 20.0f;
    for (int i = 0; i < 10; ++i) world.Frame(0.01);
    EXPECT_EQ(ps.particleCount(), 0u) << "off";
    ps.Play();
    for (int i = 0; i < 10; ++i) world.Frame(0.01);  // 0.1 s at 20 per second
    EXPECT_EQ(ps.particleCount(), 2u);
    ps.Stop();
    for (int i = 0; i < 10; ++i) world.Frame(0.01);
    EXPECT_EQ(ps.particleCount(), 2u) << "stopping keeps the live ones";
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifeAndSpreadStaysInTheCone) {
    ParticleSystem& ps = Make();
    ps.startSize = 1.0f;
    ps.endSize = 0.0f;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.spread = 30.0f;
    ps.Emit(50);
    ps.Simulate(0.25f);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(ps.SizeOf(p) / p.sizeScale, 0.75f, 1e-4f);
        EXPECT_NEAR(ps.ColorOf(p).r, 0.75f, 1e-4f);
        EXPECT_NEAR(ps.ColorOf(p).b, 0.25f, 1e-4f);
        const glm::vec3 dir = glm::normalize(p.velocity);
        EXPECT_GE(dir.y, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
}

TEST(TrailRendererTest, RecordsPointsAsTheObjectMovesAndForgetsOldOnes) {
    World world;
    SceneObject& o = world.CreateObject("Runner");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.5f;
    for (int i = 0; i < 5; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        world.Frame(0.02);
    }
    EXPECT_EQ(trail.points().size(), 5u);
    trail.emitting = false;
    for (int i = 0; i < 10; ++i) world.Frame(0.02);
    EXPECT_TRUE(trail.points().empty());
}

// A trail running at full length keeps the room it was given: no frame allocates for it.
TEST(TrailRendererTest, ARunningTrailNeverOutgrowsItsRoom) {
    struct Case {
        const char* name;
        int targetFps;  // 0: none asked for
        double frame;
        float time;
    } cases[] = {
        {"60 frames a second", 0, 1.0 / 60, 0.35f},
        {"120 frames a second asked for", 120, 1.0 / 120, 0.35f},
        {"a trail of exactly whole frames", 0, 1.0 / 60, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        if (c.targetFps > 0) SetTargetFrameRate(world, c.targetFps);
        SceneObject& o = world.CreateObject("Runner");
        auto& trail = o.AddComponent<TrailRenderer>();
        trail.time = c.time;
        trail.minVertexDistance = 0.01f;
        trail.SetEnabled(false);  // woken later with its time, as a boosted worker wakes it
        trail.SetEnabled(true);
        const size_t room = trail.points().capacity();
        size_t longest = 0;
        for (int i = 0; i < 400; ++i) {
            o.transform().SetPosition({static_cast<float>(i), 0, 0});
            world.Frame(c.frame);
            longest = std::max(longest, trail.points().size());
        }
        EXPECT_GE(static_cast<double>(longest), c.time / c.frame) << "the trail ran at its full length";
        EXPECT_EQ(trail.points().capacity(), room);
    }
}

}  // namespace
}  // namespace engine
