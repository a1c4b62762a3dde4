/*
 * Steps biome changes frame by frame and checks what moves together: the ground colour, the
 * particles, and the spawner's rate and biome index. A change waits out its delay, then blends
 * over 120 frames. The rate dips to about zero halfway, where the spawner takes the new biome, and
 * the new particles start at the end. The fixture tests call Settle first, so that the start biome
 * is in place.
 */
#include "journey/biome_manager.hpp"

#include <algorithm>

#include "journey_fixture.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/gfx/gfx_assets.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::journey_test {
namespace {

class BiomeManagerTest : public JourneyFixture {
protected:
    // Only biomes 0 and 1 get particles here. They begin switched off, so one found emitting was
    // started by the manager.
    BiomeManagerTest() {
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& o = world.CreateObject("Particles" + std::to_string(i));
            particles[i] = &o.AddComponent<engine::ParticleSystem>();
            particles[i]->emitting = false;
            biomes->biomes[static_cast<size_t>(i)].particles = {particles[i]};
        }
    }

    glm::vec4 GroundColor() { return ground->Target()->GetColor("_LitColor"); }
    glm::vec4 MaterialColor(const char* name) {
        return world.services().gfxAssets().SharedMaterial(name)->GetColor("_LitColor");
    }

    engine::ParticleSystem* particles[2] = {};
};

TEST_F(BiomeManagerTest, RegistrationSetsTheStartBiomeAtOnce) {
    Settle();
    EXPECT_EQ(Game::Instance->biome.get(), biomes);
    EXPECT_FLOAT_EQ(biomes->decoRate, 0.05f);
    EXPECT_EQ(GroundColor(), MaterialColor("Meadow_Ground"));
    EXPECT_TRUE(particles[0]->emitting);
    EXPECT_FALSE(particles[1]->emitting);
}

TEST_F(BiomeManagerTest, AChangeToTheSameBiomeStillRunsInFullAndDipsTheRate) {
    Settle();
    biomes->Change(0, 0.5f);
    EXPECT_TRUE(biomes->Changing);
    float lowest = 1.0f;
    int frames = 0;
    // The cap of 1000 frames ends the loop even if the change never finishes.
    while (biomes->Changing && frames < 1000) {
        Frames(1);
        lowest = std::min(lowest, spawner->rate);
        // The delay of 0.5 s is 30 frames and half of the 120-frame blend is 60, so frame 90 is
        // the midpoint.
        if (frames == 30 + 60) {
            EXPECT_LT(spawner->rate, 0.002f) << "about zero at the midpoint";
        }
        ++frames;
    }
    EXPECT_NEAR(frames, 30 + 120, 3) << "delay plus time";
    EXPECT_LT(lowest, 0.002f);
    EXPECT_FLOAT_EQ(spawner->rate, 0.05f);
    EXPECT_TRUE(particles[0]->emitting) << "the particles restart";
}

TEST_F(BiomeManagerTest, TheMidChangeSwapBuildsNearlyEmptyPools) {
    Settle();
    biomes->Change(1, 0.0f);
    // Checked before any frame runs: with no delay, the old particles stop inside the call.
    EXPECT_FALSE(particles[0]->emitting) << "the old particles stop";
    // Just past the swap at frame 60, while the rate is still close to zero.
    Frames(62);
    EXPECT_EQ(spawner->biomeIndex, 1);
    // The rate is close to 0 at the swap: (300 * ~0) / 2 * 2 -> no pooled pieces at all.
    EXPECT_EQ(spawner->pooledCount(), 0u);
    EXPECT_FALSE(particles[1]->emitting) << "the new ones start at the end";
    // 62 + 70 = 132 frames, which is past the end at 120.
    Frames(70);
    EXPECT_FALSE(biomes->Changing);
    EXPECT_TRUE(particles[1]->emitting);
    EXPECT_EQ(GroundColor(), MaterialColor("Tundra_Ground")) << "the fade ends on the biome's colours";
}

TEST_F(BiomeManagerTest, TheGroundFadesHalfwayAtTheMidpoint) {
    Settle();
    biomes->Change(2, 0.0f);
    Frames(60);
    const glm::vec4 mid = (MaterialColor("Meadow_Ground") + MaterialColor("Desert_Ground")) * 0.5f;
    const glm::vec4 now = GroundColor();
    // Only red, green and blue are compared; alpha is left out.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(now[c], mid[c], 0.02f);
}

TEST_F(BiomeManagerTest, ANewChangeReplacesTheOneInProgress) {
    Settle();
    biomes->Change(1, 0.0f);
    // The first change is stopped at frame 30, before its own swap at 60. The 200 frames that
    // follow are more than the second change needs, so a leftover swap to biome 1 would have time
    // to show.
    Frames(30);
    biomes->Change(2, 0.0f);
    Frames(200);
    EXPECT_FALSE(biomes->Changing);
    EXPECT_EQ(spawner->biomeIndex, 2);
    EXPECT_EQ(GroundColor(), MaterialColor("Desert_Ground"));
}

TEST_F(BiomeManagerTest, AnUnknownBiomeIsReportedAndChangesNothing) {
    Settle();
    engine::log::Capture log;
    // One index is too high and one is negative, each through a different entry point, and each
    // must log its own message.
    biomes->ChangeImmediate(7);
    biomes->Change(-1, 0.0f);
    EXPECT_EQ(log.Matching("there is no biome").size(), 2u);
    EXPECT_FALSE(biomes->Changing);
    EXPECT_EQ(spawner->biomeIndex, 0);
}

TEST(BiomeManagerContent, BadAuthoredValuesAreReported) {
    engine::log::SetConsoleOutput(false);
    engine::log::Capture log;
    engine::World world;
    engine::SceneObject& o = world.CreateObject("Biomes");
    // The object stays inactive while the values are set, so the checks made on activation see the
    // bad ones.
    o.SetActive(false);
    BiomeManager& b = o.AddComponent<BiomeManager>();
    b.time = 0.0f;
    b.biomes.resize(1);
    o.SetActive(true);
    EXPECT_EQ(log.Matching("time 0 is not positive").size(), 1u);
    EXPECT_FLOAT_EQ(b.time, BiomeManager::kDefaultTime);
    EXPECT_EQ(log.Matching("biome 0 has no scenery templates").size(), 1u);
}

}  // namespace
}  // namespace Tollerby::journey_test
