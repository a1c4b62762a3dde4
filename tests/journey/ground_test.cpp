/*
 * Checks how seven block pieces are laid out round a pit in the ground. Ground creates them as its
 * children from pieceTemplate, gives them the source renderer's materials, and on each frame sets
 * their position and scale from its width and height and the hole's transform. Tests move the
 * hole, run a frame and compare the pieces by index: 0 to 3 surround the opening, 4 and 5 stand at
 * its edges and 6 is the floor.
 */
#include "journey/ground.hpp"

#include <gtest/gtest.h>

#include "platform/content/component_registry.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/gfx_components.hpp"

namespace Tollerby::BuildHelper {
namespace {

class GroundTest : public ::testing::Test {
protected:
    GroundTest()
        : piece("Test/GroundPiece",
                engine::Json::parse(
                    R"({"name": "Piece", "components": [{"type": "MeshFilter", "meshName": "Block_Cube"},
                                                                    {"type": "MeshRenderer"}]})")) {
        engine::log::SetConsoleOutput(false);
        // The template's JSON names MeshFilter and MeshRenderer, so these types must be registered
        // before a piece is built from it.
        engine::RegisterGfxComponents(world.services().components());
        engine::SceneObject& g = world.CreateObject("Ground");
        g.transform().SetLocalPosition({2.0f, 1.0f, -3.0f});
        source = &g.AddComponent<engine::MeshRenderer>();
        source->materials = {"Meadow_Grass"};
        engine::SceneObject& h = world.CreateObject("Hole");
        hole = &h;
        ground = &g.AddComponent<Ground>();
        ground->meshRenderer = source;
        ground->pieceTemplate.target = &piece;
        ground->width = 10.0f;
        ground->height = 8.0f;
        ground->hole = &h;
    }

    engine::SceneObject& Piece(int i) { return *ground->variants[static_cast<size_t>(i)]; }

    // Declared before world and so destroyed after it, since the ground in the world points to
    // this template.
    engine::Template piece;
    engine::World world;
    engine::MeshRenderer* source = nullptr;
    engine::SceneObject* hole = nullptr;
    Ground* ground = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what, int piece) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what << " of piece " << piece;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what << " of piece " << piece;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what << " of piece " << piece;
}

TEST_F(GroundTest, SevenPiecesWithTheGroundsMaterial) {
    world.Frame(1.0 / 60);
    ASSERT_EQ(ground->variants.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Piece(i).parent(), &ground->sceneObject());
        EXPECT_EQ(Piece(i).GetComponent<engine::MeshRenderer>()->materials, source->materials);
    }
}

TEST_F(GroundTest, PiecesFrameAPit) {
    // The pit 1 right, 2 down and 0.5 forward of the ground, 2 wide and 3 deep.
    hole->transform().SetLocalPosition({3.0f, -1.0f, -2.5f});
    hole->transform().SetLocalScale({2.0f, 1.0f, 3.0f});
    world.Frame(1.0 / 60);
    // H = (1, -2, 0.5), Y = -2, S = (2, 1, 3), W = 10, D = 8, g = 0.5 + 1.5 = 2.
    const glm::vec3 position[7] = {{0, 0, 3},        {-2.5f, 0, 0.5f},    {3.5f, 0, 0.5f}, {0, 0, -2.5f},
                                   {1, -0.5f, 2.5f}, {2.5f, -0.5f, 0.5f}, {0, -2.5f, 0}};
    // In ground space the pit spans x 0 to 2 and z -1 to 2, within a ground of x -5 to 5 and z -4
    // to 4. Piece 0 thus fills z 2 to 4 (centre 3, depth 2), piece 1 x -5 to 0, piece 2 x 2 to 5
    // and piece 3 z -4 to -1.
    const glm::vec3 scale[7] = {{10, 1, 2}, {5, 1, 3},  {3, 1, 3}, {10, 1, 3},
                                {2, -2, 1}, {1, -2, 3}, {10, 1, 8}};
    for (int i = 0; i < 7; ++i) {
        ExpectNear(Piece(i).transform().localPosition(), position[i], "position", i);
        ExpectNear(Piece(i).transform().localScale(), scale[i], "scale", i);
    }
}

TEST_F(GroundTest, APitAtTheSurfaceHasNoSize) {
    // At or above the surface the pit collapses: zero size, zero depth.
    const std::pair<float, float> cases[] = {{1.0f, -0.5f}, {3.0f, -0.5f}, {0.995f, -0.505f}};
    // The last pit lies 0.005 below the surface: it still gets no size, but the floor goes down
    // with it, from -0.5 to -0.505.
    for (const auto& [y, floorY] : cases) {
        hole->transform().SetLocalPosition({2.0f, y, -3.0f});
        hole->transform().SetLocalScale({4.0f, 1.0f, 4.0f});
        world.Frame(1.0 / 60);
        // With no size the pit's edges meet at z = 0, so piece 0 takes half the depth, 8 / 2 = 4.
        ExpectNear(Piece(0).transform().localScale(), {10, 1, 4}, "scale", 0);
        ExpectNear(Piece(1).transform().localScale(), {5, 1, 0}, "scale", 1);
        ExpectNear(Piece(6).transform().localPosition(), {0, floorY, 0}, "position", 6);
    }
}

TEST_F(GroundTest, TheLayoutFollowsThePitEveryFrame) {
    hole->transform().SetLocalPosition({2.0f, 0.0f, -3.0f});
    hole->transform().SetLocalScale({2.0f, 1.0f, 2.0f});
    world.Frame(1.0 / 60);
    const float before = Piece(6).transform().localPosition().y;
    hole->transform().SetLocalPosition({2.0f, -3.0f, -3.0f});
    world.Frame(1.0 / 60);
    // The floor lies 0.5 below the pit's offset from the ground: 0 - 1 - 0.5 = -1.5, and after the
    // move -3 - 1 - 0.5 = -4.5.
    EXPECT_FLOAT_EQ(before, -1.5f);
    EXPECT_FLOAT_EQ(Piece(6).transform().localPosition().y, -4.5f);
}

}  // namespace
}  // namespace Tollerby::BuildHelper
