#include "platform/gfx/static_batcher.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/render_registry.hpp"
#include "recording_device.hpp"
#include "support/showcase_scene.hpp"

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

namespace engine {
namespace {

using testing::AreaByFacing;
using testing::CountTJunctions;
using testing::MeshData;

// Merging on, and a second batcher over the same world without it to compare with.
class MergedBatchTest : public ::testing::Test {
protected:
    SceneObject& Block(glm::ivec3 cell, const char* mesh = "Block_Cube") {
        return AddShowcaseBlock(world, mesh, "Block_Stone", cell);
    }
    void Platform(int x0, int z0, int x1, int z1) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) Block({x, 1, z});
    }
    void Sync() {
        merged.Sync(RenderRegistry::Of(world));
        plain.Sync(RenderRegistry::Of(world));
    }
    std::vector<const MeshData*> Meshes(const StaticBatcher& b) const {
        std::vector<const MeshData*> out;
        b.ForEachBatch([&](const StaticBatcher::Batch& batch, const Bounds&) {
            out.push_back(&device.meshes.at(batch.mesh));
        });
        return out;
    }
    // The merged batches cover exactly the surface the plain ones do, without cracks.
    void ExpectSameSurfaceWithoutCracks() {
        const auto a = AreaByFacing(Meshes(plain)), b = AreaByFacing(Meshes(merged));
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [dir, area] : a) EXPECT_NEAR(b.at(dir), area, 1e-3);
        EXPECT_EQ(CountTJunctions(Meshes(merged)), 0u);
    }
    World world;
    testing::RecordingDevice device;
    StaticBatcher merged{device, true, true, true};
    StaticBatcher plain{device, true, true, false};
};

TEST_F(MergedBatchTest, APlatformBecomesAFewRectangles) {
    Platform(2, 2, 7, 7);  // inside one chunk, off its borders
    Sync();
    EXPECT_EQ(plain.triangleCount(), 36u * 2 + 24u * 2);
    EXPECT_EQ(merged.triangleCount(), 2u + 4u * 2) << "the top and each side one rectangle";
    ExpectSameSurfaceWithoutCracks();
}

TEST_F(MergedBatchTest, ABlockOnTopSplitsTheFaceWithoutCracksAndLeavingRestoresIt) {
    Platform(2, 2, 7, 7);
    Sync();
    const size_t alone = merged.triangleCount();
    SceneObject& b = Block({4, 2, 5});
    Sync();
    EXPECT_EQ(merged.lastRebuiltChunks(), 1u);
    ExpectSameSurfaceWithoutCracks();
    world.Destroy(&b);
    world.Frame(0.0);
    Sync();
    EXPECT_EQ(merged.triangleCount(), alone);
}

TEST_F(MergedBatchTest, AcrossAChunkBorderMergedFacesMeetWithoutCracks) {
    Platform(11, 2, 20, 5);  // the x = 15.5 border runs through it
    Block({15, 2, 3});       // and a block on top beside it
    Block({16, 2, 4}, "Block_Slope");
    Sync();
    EXPECT_GE(merged.chunkCount(), 2u);
    EXPECT_LT(merged.triangleCount() * 2, plain.triangleCount()) << "both sides of the border still merge";
    ExpectSameSurfaceWithoutCracks();
}

TEST_F(MergedBatchTest, PiecesOnHalfPositionsReachingIntoTheNextChunkLeaveNoCracks) {
    // A wall standing on y + 0.5 across the y = 15.5 chunk border: the pieces at 15.5 belong to
    // the lower chunk and reach half a cell into the upper one.
    for (int x = 2; x <= 7; ++x)
        for (float y : {13.5f, 14.5f, 15.5f, 16.5f, 17.5f})
            Block({x, 0, 3}).transform().SetPosition({x, y, 3.0f});
    Sync();
    EXPECT_GE(merged.chunkCount(), 2u);
    EXPECT_LT(merged.triangleCount(), plain.triangleCount());
    ExpectSameSurfaceWithoutCracks();
}

TEST_F(MergedBatchTest, RoofsOfSlopesMergeWithoutCracks) {
    Platform(2, 2, 7, 4);
    for (int x = 2; x <= 7; ++x) {
        AddShowcaseBlock(world, "Block_Slope", "Block_Roof", {x, 2, 4}, 0);
        AddShowcaseBlock(world, "Block_Slope", "Block_Roof", {x, 2, 2}, 2);
        Block({x, 2, 3});
    }
    Sync();
    EXPECT_LT(merged.triangleCount() * 2, plain.triangleCount());
    ExpectSameSurfaceWithoutCracks();
}

TEST_F(StaticBatcherTest, SidesOfTheSameShapeFacingEachOtherAreDropped) {
    struct Case {
        const char* mesh;
        size_t alone;   // triangles of one piece
        size_t hidden;  // by each of two side by side
    };
    for (const Case& c : {Case{"Block_Half", 12, 2}, Case{"Block_Slope", 8, 1}}) {
        World w;
        NullRenderDevice d;
        StaticBatcher b{d, true};
        AddShowcaseBlock(w, c.mesh, "Block_Red", {0, 0, 0});
        AddShowcaseBlock(w, c.mesh, "Block_Red", {1, 0, 0});
        b.Sync(RenderRegistry::Of(w));
        EXPECT_EQ(b.triangleCount(), 2 * (c.alone - c.hidden)) << c.mesh;
    }
}

TEST_F(StaticBatcherTest, TheGroundIsReportedAsAnOpaqueFloor) {
    SceneObject& ground = world.CreateObject("Ground");
    ground.AddComponent<MeshFilter>().meshName = "Ground";
    ground.AddComponent<MeshRenderer>().isStatic = true;
    ground.transform().SetPosition({10.0f, 0.0f, -5.0f});
    ground.transform().SetLocalScale({100.0f, 1.0f, 60.0f});
    Sync();
    ASSERT_EQ(batcher.floors().size(), 1u);
    const StaticBatcher::Floor& f = batcher.floors()[0];
    EXPECT_FLOAT_EQ(f.y, -0.5f);
    EXPECT_FLOAT_EQ(f.min.x, -40.0f);
    EXPECT_FLOAT_EQ(f.max.x, 60.0f);
    EXPECT_FLOAT_EQ(f.min.y, -35.0f);
    EXPECT_FLOAT_EQ(f.max.y, 25.0f);
    ground.SetActive(false);
    Sync();
    EXPECT_TRUE(batcher.floors().empty());
}

}  // namespace
}  // namespace engine
