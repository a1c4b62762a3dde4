/*
 * Steps particle systems and trails through fixed times and compares them with counts, motion and
 * lifetimes worked out in the tests. Time passes through World::Frame for a whole world or through
 * Simulate for one system. A particle carries what it was born with, and the system derives age,
 * position, velocity, colour and size from that on request. The burst tests pair systems in
 * separate worlds that must throw the same particles, so both sides need the same creation order
 * and the same emissions. The trail tests watch recorded points and the room kept for them.
 */
#include "platform/gfx/particle_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/frame_rate.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system at (1,2,3) that emits nothing by itself and has no randomness in life, speed or
    // direction, so a particle's state can be worked out by hand. Each call adds another object to
    // the same world.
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
    // Three of the eight are dropped by the cap and do not appear later.
    ps.Emit(8);
    EXPECT_EQ(ps.particleCount(), 5u);
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 5u);
    // Straight up at 2 units per second for half a second.
    EXPECT_NEAR(ps.PositionOf(ps.particles()[0]).y, 3.0f, 1e-4f);
    EXPECT_NEAR(ps.PositionOf(ps.particles()[0]).x, 1.0f, 1e-4f);
    // The age is now exactly the lifetime of 1 s, and a particle is dead at that moment, not after
    // it.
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
    // The two are at most about 0.2 s old and live for 1 s, so nothing but Stop itself could have
    // removed them.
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
    // A quarter of the 1 s life: size and red have gone from 1 to 0.75, blue from 0 to 0.25.
    ps.Simulate(0.25f);
    for (const Particle& p : ps.particles()) {
        // Each particle has a size factor of its own, divided out to leave the change over life.
        EXPECT_NEAR(ps.SizeOf(p) / p.sizeScale, 0.75f, 1e-4f);
        EXPECT_NEAR(ps.ColorOf(p).r, 0.75f, 1e-4f);
        EXPECT_NEAR(ps.ColorOf(p).b, 0.25f, 1e-4f);
        const glm::vec3 dir = glm::normalize(ps.VelocityOf(p));
        // Spread is the largest angle from the axis, here straight up, so the unit direction's y
        // is at least cos 30°, about 0.866.
        EXPECT_GE(dir.y, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ParticlesOfMixedLifetimesLeaveOneByOneAtTheirOwnAge) {
    ParticleSystem& ps = Make();
    ps.lifetime = {0.2f, 1.8f};
    ps.Emit(20);
    // Shorter than the shortest life of 0.2 s, so all of the first 20 are still there when the
    // deaths are noted.
    ps.Simulate(0.1f);
    ps.Emit(20);                // younger, and some of them die before older ones
    std::vector<float> deaths;  // on the clock the first ones were born at
    // The older particles are 0.1 s old here and the new ones 0, so 0.05 tells them apart. A new
    // one dies 0.1 s later on the shared clock: with a life of 0.5 s, at 0.6.
    for (const Particle& p : ps.particles())
        deaths.push_back(ps.AgeOf(p) > 0.05f ? p.lifetime : p.lifetime + 0.1f);
    float elapsed = 0.1f;
    // 25 steps of 0.08 s end at 2.1 s, past the latest possible death at 1.9.
    for (int step = 0; step < 25; ++step) {
        ps.Simulate(0.08f);
        elapsed += 0.08f;
        const auto alive =
            std::count_if(deaths.begin(), deaths.end(), [&](float d) { return d > elapsed + 1e-4f; });
        ASSERT_EQ(ps.particleCount(), static_cast<size_t>(alive)) << "at " << elapsed << " s";
        float last = 0.0f;
        for (const Particle& p : ps.particles()) {
            EXPECT_LT(ps.AgeOf(p), p.lifetime);
            // The time left must not fall from one particle to the next, so those about to die
            // stand at the front.
            const float left = p.lifetime - ps.AgeOf(p);
            EXPECT_GE(left, last - 1e-5f) << "kept in the order they die";
            last = left;
        }
    }
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityAndDragFollowTheMotionStepByStep) {
    struct Case {
        const char* name;
        float gravity, drag;
    };
    for (const Case c : {Case{"gravity", 9.8f, 0.0f}, Case{"drag", 0.0f, 1.5f}, Case{"both", 4.0f, 0.8f}}) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make();
        ps.gravity = c.gravity;
        ps.drag = c.drag;
        ps.direction = {1.0f, 1.0f, 0.0f};
        ps.Emit(1);
        const glm::vec3 start = ps.PositionOf(ps.particles()[0]);
        glm::dvec3 v(ps.VelocityOf(ps.particles()[0])), x(start);
        // dv/dt = -drag v - gravity, integrated in fine steps for 0.9 s.
        constexpr int kSteps = 90000;
        // Steps of 10 microseconds, whose own error is far below the 2e-3 allowed further down.
        constexpr double kDt = 0.9 / kSteps;
        for (int i = 0; i < kSteps; ++i) {
            v += (-double(c.drag) * v - glm::dvec3(0.0, c.gravity, 0.0)) * kDt;
            x += v * kDt;
        }
        // 54 frames make 0.9 s, just short of the 1 s life. Simple stepping at this rate would
        // miss y by about 0.07 under gravity 9.8, so the system has to follow the motion more
        // exactly than that.
        for (int frame = 0; frame < 54; ++frame) ps.Simulate(1.0f / 60.0f);
        ASSERT_EQ(ps.particleCount(), 1u);
        const Particle& p = ps.particles()[0];
        EXPECT_NEAR(ps.AgeOf(p), 0.9f, 1e-4f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(ps.PositionOf(p)[axis], x[axis], 2e-3) << "axis " << axis;
            EXPECT_NEAR(ps.VelocityOf(p)[axis], v[axis], 2e-3) << "axis " << axis;
        }
    }
}

TEST_F(ParticleSystemTest, SquaresTurnBothWaysAndRoundPuffsDoNot) {
    ParticleSystem& ps = Make();
    ps.spinSpeed = 2.0f;
    ps.particleStyle = 1;
    ps.Emit(40);
    ps.Simulate(0.5f);
    int left = 0, right = 0;
    for (const Particle& p : ps.particles()) {
        // The angle is the one at birth plus age times the particle's own spin speed.
        EXPECT_NEAR(ps.SpinOf(p) - p.spin, 0.5f * p.spinSpeed, 1e-5f);
        (p.spinSpeed < 0.0f ? left : right) += 1;
    }
    // The sign of the spin is drawn per particle; among 40, both must turn up.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    ParticleSystem& round = Make();
    round.spinSpeed = 2.0f;
    round.particleStyle = 0;
    round.Emit(10);
    round.Simulate(0.5f);
    // Style 0 gives exactly 0 even though a spin speed is set.
    for (const Particle& p : round.particles()) EXPECT_EQ(round.SpinOf(p), 0.0f);
}

TEST_F(ParticleSystemTest, ASteadyStreamKeepsItsRateTimesItsLifetime) {
    ParticleSystem& ps = Make();
    ps.lifetime = {0.5f, 1.5f};  // one second on average
    ps.emissionRate = 120.0f;
    // Far above the expected 120, so the cap plays no part in the count.
    ps.maxParticles = 1000;
    ps.Play();
    for (int frame = 0; frame < 600; ++frame) {
        world.Frame(1.0 / 60.0);
        // Frame 120 is 2 s in, after the first particles' longest life of 1.5 s, so births and
        // deaths balance from here on.
        if (frame >= 120) {
            // Past the longest life: about 120 alive, whatever was retired and closed meanwhile.
            ASSERT_GT(ps.particleCount(), 90u) << "frame " << frame;
            ASSERT_LT(ps.particleCount(), 150u) << "frame " << frame;
        }
    }
    for (const Particle& p : ps.particles()) EXPECT_LT(ps.AgeOf(p), p.lifetime);
    ps.Stop();
    // 100 frames are about 1.67 s, longer than the longest life, so the last particle born is gone
    // as well.
    for (int frame = 0; frame < 100; ++frame) world.Frame(1.0 / 60.0);
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesDrawNothingFromTheGamesRandomNumbers) {
    ParticleSystem& ps = Make();
    ps.shapeRadius = 1.0f;
    ps.randomTint = true;
    ps.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    World other;
    ps.Emit(30);
    // Both worlds must give the same next value; a draw taken from the world's generator for
    // radius, tint or palette would shift the first one.
    EXPECT_EQ(world.random().Value(), other.random().Value());
}

// What a test compares of a particle: everything it was born with, its birth time last.
std::vector<float> BirthOf(const Particle& p) {
    std::vector<float> v{p.lifetime, p.spin, p.spinSpeed, p.sizeScale};
    for (int axis = 0; axis < 3; ++axis) v.insert(v.end(), {p.origin[axis], p.velocity[axis]});
    // Kept at the end because a test below overwrites back() to compare particles without their
    // birth time.
    v.push_back(static_cast<float>(p.birth));
    return v;
}
// Reading particles() is what the tests below mean by looking at a system, so where this is called
// decides what they test.
std::vector<std::vector<float>> BirthsOf(ParticleSystem& ps) {
    std::vector<std::vector<float>> out;
    for (const Particle& p : ps.particles()) out.push_back(BirthOf(p));
    return out;
}

// The first system of a fresh world, so that two worlds' systems throw the same particles.
ParticleSystem& Burster(World& world) {
    SceneObject& o = world.CreateObject("Burst");
    o.transform().SetPosition({1, 2, 3});
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.emitting = false;
    ps.maxParticles = 100;
    // Wide ranges here and below make particles differ from one another, so that comparing births
    // says something.
    ps.lifetime = {0.2f, 1.8f};
    ps.speed = {1.0f, 3.0f};
    ps.spread = 60.0f;
    ps.shapeRadius = 0.5f;
    ps.spinSpeed = 3.0f;
    ps.particleStyle = 1;
    return ps;
}

// Nobody looked at a burst until late: it has the particles it had when it was emitted, less
// those that died meanwhile, whatever was changed or moved since.
TEST(ParticleBurstTest, ABurstLookedAtLateHasTheParticlesLookingAtOnceShowed) {
    World early, late;
    ParticleSystem& seen = Burster(early);
    ParticleSystem& unseen = Burster(late);
    seen.Emit(30);
    unseen.Emit(30);
    // Looks at one system straight away; the other must stay unread until the comparison, or the
    // late look is no longer tested.
    const auto born = BirthsOf(seen);
    ASSERT_EQ(born.size(), 30u);
    // From here to the rotation, everything that shaped the burst is changed. None of it may reach
    // particles already emitted.
    unseen.speed = {9.0f, 9.0f};
    unseen.lifetime = {5.0f, 5.0f};
    unseen.spread = 0.0f;
    unseen.shapeRadius = 0.0f;
    unseen.particleStyle = 0;
    unseen.transform().SetPosition({7, 7, 7});
    unseen.transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
    // One second in all, in the middle of the lifetimes of 0.2 to 1.8 s, so some have died and
    // some are left.
    for (int i = 0; i < 50; ++i) {
        seen.Simulate(0.02f);
        unseen.Simulate(0.02f);
    }
    ASSERT_GT(seen.particleCount(), 0u);
    ASSERT_LT(seen.particleCount(), 30u) << "some died before anyone looked";
    EXPECT_EQ(BirthsOf(unseen), BirthsOf(seen));
    // Now 2 s old, past the old limit of 1.8 s. With the new lifetime of 5 s all 30 would still be
    // alive.
    for (int i = 0; i < 50; ++i) unseen.Simulate(0.02f);
    EXPECT_EQ(unseen.particleCount(), 0u) << "the old lifetimes, not the new ones";
}

TEST(ParticleBurstTest, FramesOfAnIdleSystemAgeItAsSimulatingThemDoes) {
    // The same system in two worlds: one lives through frames, idle ones included; the other is
    // simulated by hand with the same steps. Births and deaths are on each system's own clock.
    World framed, simulated;
    ParticleSystem& a = Burster(framed);
    ParticleSystem& b = Burster(simulated);
    b.SetEnabled(false);  // its world's frames leave it alone
    auto frame = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            framed.Frame(1.0 / 60.0);
            // Takes the step from the framed world's clock, so both systems add up the very same
            // values and can be compared exactly.
            b.Simulate(framed.time().deltaTime);
        }
    };
    frame(1);  // the first frame starts the framed one
    // The phases run in this order on the same two systems, and each starts from the state and
    // clock the one before left.
    const struct {
        const char* phase;
        std::function<void()> act;
    } phases[] = {
        {"idle from the start", [&] { frame(30); }},
        {"a burst lives and dies",
         [&] {
             a.Emit(20);
             b.Emit(20);
             // 150 frames are 2.5 s, longer than the longest life, so the burst is gone before the
             // next idle phase.
             frame(150);
         }},
        {"idle again", [&] { frame(45); }},
        {"a steady stream, then idle",
         [&] {
             a.emitting = b.emitting = true;
             frame(40);
             a.emitting = b.emitting = false;
             frame(200);
         }},
        {"a last burst",
         [&] {
             a.Emit(10);
             b.Emit(10);
             // A third of a second, so most lifetimes are not over and the last comparison has
             // particles to compare.
             frame(20);
         }},
    };
    for (const auto& p : phases) {
        p.act();
        // Has to stop the test on a mismatch, as the loop below indexes both lists by the first
        // one's count.
        ASSERT_EQ(a.particleCount(), b.particleCount()) << p.phase;
        EXPECT_EQ(BirthsOf(a), BirthsOf(b)) << p.phase;
        for (size_t i = 0; i < a.particleCount(); ++i)
            EXPECT_EQ(a.AgeOf(a.particles()[i]), b.AgeOf(b.particles()[i])) << p.phase << ", particle " << i;
    }
}

TEST(ParticleBurstTest, EachCopyThrowsItsOwnParticlesAndARunRepeatsThem) {
    // The systems are made in the same order in both worlds: a matches a2 and b matches b2 by
    // their place in that order.
    World first, again;
    ParticleSystem& a = Burster(first);
    ParticleSystem& b = Burster(first);
    ParticleSystem& a2 = Burster(again);
    ParticleSystem& b2 = Burster(again);
    for (ParticleSystem* ps : {&a, &b, &a2, &b2}) ps->Emit(10);
    EXPECT_NE(BirthsOf(a), BirthsOf(b)) << "two copies of one effect";
    EXPECT_EQ(BirthsOf(a), BirthsOf(a2));
    EXPECT_EQ(BirthsOf(b), BirthsOf(b2));
    // A second burst of the same system is not the first one again.
    a.Simulate(2.0f);
    // The 2 s before this outlast the 1.8 s limit, so a holds the second burst alone, while a2 was
    // never simulated and still holds the first.
    a.Emit(10);
    auto second = BirthsOf(a), firstBurst = BirthsOf(a2);
    for (auto& p : second) p.back() = 0.0f;  // born later: compare what else they were given
    for (auto& p : firstBurst) p.back() = 0.0f;
    EXPECT_NE(second, firstBurst);
}

// The cap is on the particles alive: bursts kept unseen may hold some that died already.
TEST(ParticleBurstTest, TheCapCountsTheParticlesAliveNotThoseOfBurstsKept) {
    World counted, kept;
    ParticleSystem& looked = Burster(counted);
    ParticleSystem& unseen = Burster(kept);
    for (ParticleSystem* ps : {&looked, &unseen}) {
        ps->maxParticles = 25;
        ps->Emit(20);
        ps->Simulate(1.0f);
    }
    // Counting is a look, and it happens to this system alone; the other goes into its second
    // burst with its dead still unnoticed.
    const size_t alive = looked.particleCount();
    ASSERT_LT(alive, 20u);
    // At least 6 must be alive for the cap to cut the burst. With 10 alive, 15 of the next 20 fit;
    // counting the dead as well would let in just 5.
    ASSERT_GT(alive + 20, 25u) << "the second burst meets the cap";
    looked.Emit(20);
    unseen.Emit(20);
    EXPECT_EQ(unseen.particleCount(), 25u);
    EXPECT_EQ(BirthsOf(unseen), BirthsOf(looked));
}

TEST(ParticleBurstTest, EmitAtThrowsFromThePlaceGivenAlongTheObjectsDirection) {
    World world;
    SceneObject& o = world.CreateObject("Thrower");
    o.transform().SetPosition({1, 2, 3});
    o.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));  // up turns to -x
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.emitting = false;
    ps.lifetime = {1.0f, 1.0f};
    ps.speed = {2.0f, 2.0f};
    ps.spread = 0.0f;
    // The place replaces the object's position, but the direction still comes from its rotation:
    // up turned to -x at speed 2 gives the velocity (-2,0,0).
    ps.EmitAt(5, {10, 0, -4});
    ps.Emit(5);
    ASSERT_EQ(ps.particleCount(), 10u);
    int fromThere = 0;
    for (const Particle& p : ps.particles()) {
        const bool there = glm::distance(p.origin, glm::vec3(10, 0, -4)) < 1e-5f;
        EXPECT_TRUE(there || glm::distance(p.origin, glm::vec3(1, 2, 3)) < 1e-5f);
        fromThere += there;
        EXPECT_NEAR(p.velocity.x, -2.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
    }
    EXPECT_EQ(fromThere, 5);
}

TEST(ParticleBurstTest, ParticlesStartAnywhereInsideTheShapeEvenly) {
    World world;
    ParticleSystem& ps = Burster(world);
    // Raises the cap of 100 set by Burster, which would cut the sample short.
    ps.maxParticles = 4000;
    ps.shapeRadius = 2.0f;
    ps.Emit(4000);
    // Half a ball's volume lies within cbrt(1/2) of its radius.
    const float halfway = 2.0f * std::cbrt(0.5f);
    int inner = 0;
    glm::vec3 sum(0.0f);
    for (const Particle& p : ps.particles()) {
        const float r = glm::distance(p.origin, glm::vec3(1, 2, 3));
        EXPECT_LE(r, 2.0f + 1e-4f);
        // Radii drawn evenly from 0 to 2 would crowd the centre and put about 79% of the particles
        // in here instead of half.
        inner += r < halfway;
        sum += p.origin - glm::vec3(1, 2, 3);
    }
    // With 4000 particles the share strays by about 0.008 by chance, so 0.04 leaves ample room.
    EXPECT_NEAR(inner / 4000.0, 0.5, 0.04);
    EXPECT_LT(glm::length(sum / 4000.0f), 0.1f) << "centred on the object";
}

TEST(TrailRendererTest, RecordsPointsAsTheObjectMovesAndForgetsOldOnes) {
    World world;
    SceneObject& o = world.CreateObject("Runner");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.5f;
    // Each step of one unit is beyond the 0.5 minimum, so each frame adds a point. The first is
    // about 0.08 s old at the end, within the trail's 0.1 s.
    for (int i = 0; i < 5; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        world.Frame(0.02);
    }
    EXPECT_EQ(trail.points().size(), 5u);
    trail.emitting = false;
    // 0.2 s without new points, twice the trail's time, so all of them expire.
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
        // Set before the trail exists and is woken, so the rate is known when it makes room for
        // its points.
        if (c.targetFps > 0) SetTargetFrameRate(world, c.targetFps);
        SceneObject& o = world.CreateObject("Runner");
        auto& trail = o.AddComponent<TrailRenderer>();
        trail.time = c.time;
        trail.minVertexDistance = 0.01f;
        trail.SetEnabled(false);  // woken later with its time, as a boosted worker wakes it
        trail.SetEnabled(true);
        // Noted before the first frame, so growth at any later point shows as a different
        // capacity.
        const size_t room = trail.points().capacity();
        size_t longest = 0;
        // 400 frames last 3.3 s or more, many times the trail's length, so points are both added
        // and dropped for most of the run.
        for (int i = 0; i < 400; ++i) {
            o.transform().SetPosition({static_cast<float>(i), 0, 0});
            world.Frame(c.frame);
            longest = std::max(longest, trail.points().size());
        }
        // Guards the check below against a trail that stayed short: 0.35 s needs at least 21
        // points at 60 frames a second and 42 at 120.
        EXPECT_GE(static_cast<double>(longest), c.time / c.frame) << "the trail ran at its full length";
        EXPECT_EQ(trail.points().capacity(), room);
    }
}

}  // namespace
}  // namespace engine
