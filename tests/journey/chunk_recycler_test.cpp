/*
 * Checks how the track's chunks are placed from the distance travelled. A frame first places the
 * chunks from position and then advances position by speed times the frame time, so the
 * coordinates show the previous frame's advance. Tests run frames or set position and call Place
 * themselves, then read the result through ChunkXs, which keeps the order of the vector.
 */
#include "journey/chunk_recycler.hpp"

#include "journey_fixture.hpp"

namespace Tollerby::journey_test {
namespace {

using ChunkRecyclerTest = JourneyFixture;

std::vector<float> ChunkXs(const ChunkRecycler& r) {
    std::vector<float> xs;
    for (const auto& c : r.chunks) xs.push_back(c->transform().localPosition().x);
    return xs;
}

TEST_F(ChunkRecyclerTest, ChunksWrapFromTheBackToTheFront) {
    Frames(1);
    ASSERT_EQ(rails->chunks.size(), 5u);
    EXPECT_EQ(ChunkXs(*rails), (std::vector<float>{-30, -20, -10, 0, 10}));
    rails->position = 25.0f;
    rails->Place();
    const std::vector<float> xs = ChunkXs(*rails);
    // The five chunks of 10 form a loop of 50: the fourth goes from 0 + 25 = 25 to -25 and the
    // fifth from 35 to -15, while the first three stay unwrapped at -5, 5 and 15.
    const float expected[] = {-5, 5, 15, -25, -15};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "chunk " << i;
}

TEST_F(ChunkRecyclerTest, PlacementLagsTheAdvanceByOneFrame) {
    Frames(1);
    rails->speed = 6.0f;
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(rails->position, 1.5f);
    EXPECT_FLOAT_EQ(rails->chunks[0]->transform().localPosition().x, -30.0f) << "placed before the advance";
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(rails->chunks[0]->transform().localPosition().x, -28.5f);
}

TEST_F(ChunkRecyclerTest, AtSpeedZeroNothingMovesSpawnsOrDies) {
    Settle();
    spawner->SpawnOne(250.0f);
    ASSERT_EQ(spawner->decos.size(), 1u);
    const glm::vec3 at = spawner->decos[0]->transform().position();
    rails->speed = 0.0f;
    Frames(600);
    EXPECT_FLOAT_EQ(rails->position, 0.0f);
    ASSERT_EQ(spawner->decos.size(), 1u);
    EXPECT_EQ(spawner->decos[0]->transform().position(), at);
    EXPECT_EQ(ChunkXs(*rails), (std::vector<float>{-30, -20, -10, 0, 10}));
}

TEST_F(ChunkRecyclerTest, AStandingTrackWritesNothingAndPutsBackAChunkMovedByOthers) {
    Frames(1);
    rails->speed = 6.0f;
    Frames(5);
    rails->speed = 0.0f;
    // The first frame after the stop still places the last advance, so the chunks must come to
    // rest before their x and version are taken as the baseline.
    Frames(2);
    const std::vector<float> xs = ChunkXs(*rails);
    const uint64_t version = rails->chunks[2]->transform().version();
    Frames(20);
    EXPECT_EQ(rails->chunks[2]->transform().version(), version);
    rails->chunks[2]->transform().SetLocalPosition({99, 0, 0});
    Frames(1);
    EXPECT_EQ(ChunkXs(*rails), xs);
}

}  // namespace
}  // namespace Tollerby::journey_test
