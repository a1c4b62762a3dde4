/*
 * Follows scenery pieces from their pools onto the road and back. Setting a biome builds one pool
 * per scenery template; a spawn moves a piece from a pool into decos, the recycler's speed carries
 * it along x, and past 300 units it dies. A dead piece returns to its pool while its biome is
 * still the current one, and is destroyed otherwise. Tests call Settle first where they need built
 * pools, and set rate to 0 where a random spawn would disturb the counts.
 */
#include "journey/deco_spawner.hpp"

#include "journey_fixture.hpp"

namespace Tollerby::journey_test {
namespace {

using DecoSpawnerTest = JourneyFixture;

TEST_F(DecoSpawnerTest, TheFirstBiomeBuildsItsPools) {
    Settle();
    EXPECT_EQ(Game::Instance->decos.get(), spawner);
    EXPECT_EQ(spawner->biomeIndex, 0);
    ASSERT_EQ(spawner->pool.size(), 2u);
    // (300 - 0) * 0.05 / 2 templates * 2 = 15 pieces, 15 / 2 = 7 of each.
    EXPECT_EQ(spawner->pool[0].size(), 7u);
    EXPECT_EQ(spawner->pool[1].size(), 7u);
    for (const auto& d : spawner->pool[1]) {
        EXPECT_FALSE(d->sceneObject().activeSelf());
        EXPECT_EQ(d->index, 1);
        EXPECT_EQ(d->biomeIndex, 0);
        // The z already lies in the fixture's single range of 5 to 10 while the piece still waits
        // inactive in its pool.
        const float z = d->transform().position().z;
        EXPECT_TRUE(z >= 5.0f && z <= 10.0f) << z;
    }
}

TEST_F(DecoSpawnerTest, ThePieceOfASpawnAlreadyOnItsWayStartsAlongAndDiesAtThreeHundred) {
    Settle();
    spawner->SpawnOne(250.0f);
    ASSERT_EQ(spawner->decos.size(), 1u);
    // The reference may be used after the death because the piece is pooled again, not freed.
    Deco& deco = *spawner->decos[0];
    EXPECT_FLOAT_EQ(deco.transform().position().x, 250.0f);
    EXPECT_FLOAT_EQ(deco.Travelled(), 250.0f);
    EXPECT_EQ(spawner->pooledCount(), 13u) << "taken from its pool";
    spawner->rate = 0.0f;  // no further spawns
    rails->speed = 10.0f;
    Frames(299);  // 49.8 units: still on the track
    ASSERT_EQ(spawner->decos.size(), 1u);
    // The tolerance of 0.2 leaves room for one frame of lag, which is 10 / 60 = 0.17 units.
    EXPECT_NEAR(deco.transform().position().x, 299.83f, 0.2f);
    Frames(2);
    EXPECT_TRUE(spawner->decos.empty()) << "died past 300 units";
    EXPECT_EQ(spawner->pooledCount(), 14u);
    EXPECT_FALSE(deco.sceneObject().activeSelf()) << "back in its pool";
    EXPECT_EQ(deco.strip(), nullptr);
    EXPECT_FLOAT_EQ(deco.transform().position().x, 0.0f);
}

TEST_F(DecoSpawnerTest, InitSpawnFillsTheRoadBetweenTheEdgeAndTheEndOfLife) {
    Settle();
    spawner->InitSpawn();
    EXPECT_EQ(spawner->decos.size(), 15u);  // ceil(300 * 0.05)
    for (const auto& d : spawner->decos) {
        const float x = d->transform().position().x;
        EXPECT_TRUE(x >= 0.0f && x <= 300.0f) << x;
    }
}

TEST_F(DecoSpawnerTest, TheSpawnTestPassesInAboutTwoPercentOfFrames) {
    Settle();
    // rate 0.05 and speed 20 at 0.02 s frames: r <= 2 of [0, 100].
    rails->speed = 20.0f;
    size_t spawned = 0;
    const int frames = 5000;
    for (int i = 0; i < frames; ++i) {
        // At 0.4 units a frame the run covers 2000 units and pieces die on the way, so growth is
        // counted frame by frame instead of reading the final size.
        const size_t before = spawner->decos.size();
        world.Frame(0.02);
        spawned += spawner->decos.size() > before ? 1 : 0;
    }
    // For 5000 draws at 0.02 the standard deviation is about 0.002, so the band reaches three of
    // them to either side.
    EXPECT_NEAR(static_cast<double>(spawned) / frames, 0.02, 0.006);
}

TEST_F(DecoSpawnerTest, NothingSpawnsBeforeThePoolsExist) {
    Frames(1);
    spawner->isInitial = false;
    spawner->SpawnOne(0.0f);
    EXPECT_TRUE(spawner->decos.empty());
}

TEST_F(DecoSpawnerTest, TheSameBiomeAgainChangesNothing) {
    Settle();
    // Addresses are compared, as a rebuilt pool of the same size would pass a check of the count
    // alone.
    std::vector<Deco*> before;
    for (const auto& d : spawner->pool[0]) before.push_back(d.get());
    spawner->BiomeChanged(0);
    ASSERT_EQ(spawner->pool[0].size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(spawner->pool[0][i].get(), before[i]);
}

TEST_F(DecoSpawnerTest, PiecesOfTheOldBiomeAreDestroyedWhenTheyDie) {
    Settle();
    spawner->SpawnOne(290.0f);
    Deco* old = spawner->decos[0].get();
    const engine::Ref<Deco> oldRef(old);  // reads empty once the piece is freed
    // The old pieces are noted before the change, since the pools no longer hold them afterwards;
    // they can still be read until a frame ends and frees them.
    std::vector<Deco*> pooled;
    for (auto& q : spawner->pool)
        for (auto& d : q) pooled.push_back(d.get());
    biomes->ChangeImmediate(1);
    EXPECT_EQ(spawner->biomeIndex, 1);
    for (Deco* d : pooled) EXPECT_TRUE(d->sceneObject().isDestroyPending()) << "old pools are emptied";
    EXPECT_FALSE(old->sceneObject().isDestroyPending()) << "pieces on the track stay until they die";
    spawner->rate = 0.0f;  // no further spawns
    rails->speed = 10.0f;
    Frames(59);  // 9.8 units
    EXPECT_EQ(spawner->decos.size(), 1u);
    Frames(2);
    EXPECT_TRUE(spawner->decos.empty());
    EXPECT_FALSE(oldRef) << "destroyed (and freed at the frame's end), not pooled";
    for (auto& q : spawner->pool)
        for (auto& d : q) EXPECT_NE(d.get(), old) << "not pooled";
}

TEST_F(DecoSpawnerTest, ABiomeWithoutSceneryIsReportedAndSpawnsNothing) {
    Settle();
    biomes->ChangeImmediate(2);
    EXPECT_TRUE(spawner->pool.empty());
    EXPECT_TRUE(spawner->isInitial);
    spawner->InitSpawn();
    rails->speed = 50.0f;
    Frames(200);
    EXPECT_TRUE(spawner->decos.empty());
}

TEST_F(DecoSpawnerTest, ADecoCleanedOffTheSiteGoesBackToItsPool) {
    Settle();
    spawner->SpawnOne(20.0f);
    std::vector<Systems::ISceneryPiece*> pieces;
    spawner->Pieces(pieces);
    ASSERT_EQ(pieces.size(), 1u);
    const size_t pooled = spawner->pooledCount();
    // Dying through the interface updates decos and the pool at once, with no frame in between.
    pieces[0]->Die();
    EXPECT_TRUE(spawner->decos.empty());
    EXPECT_EQ(spawner->pooledCount(), pooled + 1);
}

}  // namespace
}  // namespace Tollerby::journey_test
