#include "platform/gfx/static_batcher.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/render_registry.hpp"
#include "platform/gfx/showcase_scene.hpp"

namespace engine {
namespace {

class StaticBatcherTest : public ::testing::Test {
protected:
    SceneObject& Block(const char* mesh, glm::ivec3 cell, int turns = 0) {
        return AddShowcaseBlock(world, mesh, "Block_Red", cell, turns);
    }
    size_t Sync() {
        batcher.Sync(RenderRegistry::Of(world));
        return batcher.triangleCount();
    }
    World world;
    NullRenderDevice device;
    StaticBatcher batcher{device, true};
};

TEST_F(StaticBatcherTest, FacesBetweenNeighbouringCubesAreDropped) {
    Block("Block_Cube", {0, 0, 0});
    EXPECT_EQ(Sync(), 12u);
    Block("Block_Cube", {1, 0, 0});
    EXPECT_EQ(Sync(), 20u) << "two cubes side by side hide one face each";
    Block("Block_Cube", {0, 1, 0});
    EXPECT_EQ(Sync(), 28u);
}

TEST_F(StaticBatcherTest, PartialShapesHideOnlyWhatTheyCover) {
    // A ramp's full back covers the cube behind it; the cube covers the ramp's back in turn.
    Block("Block_Cube", {0, 0, -1});
    Block("Block_Slope", {0, 0, 0});
    EXPECT_EQ(Sync(), 10u + 6u);
    // Beside a ramp's half-square side, the cube keeps its face, the ramp loses its side.
    Block("Block_Cube", {1, 0, 0});
    EXPECT_EQ(Sync(), 10u + 5u + 12u);
}

TEST_F(StaticBatcherTest, OffGridAndMovedRenderersKeepAllTheirFaces) {
    Block("Block_Cube", {0, 0, 0});
    SceneObject& b = Block("Block_Cube", {1, 0, 0});
    b.transform().SetPosition({1.25f, 0.0f, 0.0f});
    EXPECT_EQ(Sync(), 24u);
    b.transform().SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Sync(), 20u) << "moving back onto the grid hides the shared faces again";
}

TEST_F(StaticBatcherTest, BlocksOnHalfPositionsHideTheirSharedFacesToo) {
    // Stations stand their blocks on y + 0.5 so they sit on the ground.
    SceneObject& a = Block("Block_Cube", {0, 0, 0});
    SceneObject& b = Block("Block_Cube", {0, 1, 0});
    a.transform().SetPosition({0.0f, 0.5f, 0.0f});
    b.transform().SetPosition({0.0f, 1.5f, 0.0f});
    EXPECT_EQ(Sync(), 20u);
    b.transform().SetPosition({0.0f, 1.75f, 0.0f});
    EXPECT_EQ(Sync(), 24u) << "a quarter off the grid keeps every face";
}

TEST_F(StaticBatcherTest, ANewBlockRebuildsOnlyItsChunk) {
    ShowcaseOptions o;
    o.stationBlocks = 3000;
    o.scenery = 0;
    o.trains = 0;
    o.walkers = 0;
    o.particles = false;
    BuildShowcaseScene(world, o);
    Sync();
    const size_t chunks = batcher.chunkCount();
    EXPECT_GT(chunks, 6u);
    SceneObject& added = Block("Block_Cube", {5, 1, -13});  // inside a chunk, off its borders
    Sync();
    EXPECT_EQ(batcher.lastRebuiltChunks(), 1u);
    world.Destroy(&added);
    world.Frame(0.0);
    Sync();
    EXPECT_EQ(batcher.lastRebuiltChunks(), 1u);
    Sync();
    EXPECT_EQ(batcher.lastRebuiltChunks(), 0u) << "nothing changed";
    // On a chunk border the neighbouring chunk is rebuilt as well, for the face it hides.
    Block("Block_Cube", {-1, 1, -20});  // beside a wall across the x = 0 border
    Sync();
    EXPECT_EQ(batcher.lastRebuiltChunks(), 2u);
}

TEST_F(StaticBatcherTest, DisabledAndNonStaticRenderersLeaveTheBatches) {
    SceneObject& a = Block("Block_Cube", {0, 0, 0});
    Block("Block_Cube", {1, 0, 0});
    EXPECT_EQ(Sync(), 20u);
    a.SetActive(false);
    EXPECT_EQ(Sync(), 12u);
    a.SetActive(true);
    a.GetComponent<MeshRenderer>()->isStatic = false;
    EXPECT_EQ(Sync(), 12u);
}

}  // namespace
}  // namespace engine
