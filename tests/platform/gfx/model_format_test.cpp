/*
 * Builds models from small JSON texts and checks the meshes, materials and error messages that
 * come out. The first four tests call Build, which gives either a model or a null pointer with the
 * reason in the error string. The last two go through the asset store, which looks models up by
 * name and answers with a fallback when one can't be had, so there a failure shows in the log and
 * by comparison with the fallback, not as null.
 */
#include "platform/gfx/model_format.hpp"

#include <gtest/gtest.h>

#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/gfx_assets.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace engine {
namespace {

std::shared_ptr<LoadedModel> Build(const char* json, std::string& error) {
    return BuildModel(Json::parse(json), "Test", error);
}

// fullSides holds one bit per side of the cell, numbered by the enum's value, so all six sides
// together are 0x3f.
constexpr uint8_t Bit(CellSide s) {
    return static_cast<uint8_t>(1u << static_cast<int>(s));
}

// A side counts as full when the shape covers the whole square of the cell there. Triangles are
// counted apart from that: a wedge has two each for bottom, back and slope and one for either
// side, 8 in all, and the half-height box still has 12 though it fills one side.
TEST(ModelFormatTest, CellSidesOfTheBlockShapes) {
    struct Case {
        const char* json;
        uint8_t fullSides;
        size_t triangles;
    };
    const Case cases[] = {
        {R"({"parts":[{"shape":"box"}]})", 0x3f, 12},
        // A ramp covers its bottom and back; its sides are half squares, its slope is inside.
        {R"({"parts":[{"shape":"wedge"}]})", Bit(CellSide::NegY) | Bit(CellSide::NegZ), 8},
        // Turned a quarter about y, the back moves to -x.
        {R"({"parts":[{"shape":"wedge","rotation":[0,90,0]}]})", Bit(CellSide::NegY) | Bit(CellSide::NegX),
         8},
        // A half-height box only covers its bottom.
        {R"({"parts":[{"shape":"box","center":[0,-0.25,0],"size":[1,0.5,1]}]})", Bit(CellSide::NegY), 12},
        {R"({"parts":[{"shape":"box","omit":["bottom","top"]}]})",
         0x3f & ~Bit(CellSide::NegY) & ~Bit(CellSide::PosY), 8},
    };
    for (const Case& c : cases) {
        std::string error;
        auto m = Build(c.json, error);
        ASSERT_TRUE(m) << c.json << ": " << error;
        EXPECT_EQ(m->mesh->fullSides, c.fullSides) << c.json;
        EXPECT_EQ(m->mesh->triangleCount(), c.triangles) << c.json;
    }
}

TEST(ModelFormatTest, FacesPointOutwards) {
    for (const char* shape : {"box", "wedge", "cylinder", "cone", "pyramid", "sphere"}) {
        std::string error;
        auto m = Build((std::string(R"({"parts":[{"shape":")") + shape + R"("}]})").c_str(), error);
        ASSERT_TRUE(m) << error;
        const Mesh& mesh = *m->mesh;
        for (size_t t = 0; t + 2 < mesh.subMeshes[0].size(); t += 3) {
            const glm::vec3 a = mesh.vertices[mesh.subMeshes[0][t]],
                            b = mesh.vertices[mesh.subMeshes[0][t + 1]],
                            c = mesh.vertices[mesh.subMeshes[0][t + 2]];
            // Left unnormalised, as the sign is what matters. The dot product with the triangle's
            // centre is positive when the face looks away from the origin, and 0 for the ramp's
            // slope, hence the small tolerance below zero.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // Every shape is convex around its centre (a ramp's slope passes through it).
            EXPECT_GE(glm::dot(n, (a + b + c) / 3.0f), -1e-6f) << shape << " triangle " << t / 3;
        }
    }
}

TEST(ModelFormatTest, VertexColourSubMeshAndFootOcclusion) {
    std::string error;
    auto m = Build(R"({"materials":["A","B"],"occlusion":0.5,"occlusionHeight":1,
                       "parts":[{"shape":"box","color":"#ff0000","subMesh":1}]})",
                   error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->materials, (std::vector<std::string>{"A", "B"}));
    // The part asks for the second sub-mesh; the first stays in place but empty, so sub-mesh
    // numbers keep matching the materials list.
    EXPECT_TRUE(m->mesh->subMeshes[0].empty());
    // 12 triangles of 3 indices.
    EXPECT_EQ(m->mesh->subMeshes[1].size(), 36u);
    EXPECT_EQ(m->mesh->colors[0], glm::vec4(1, 0, 0, 1));
    // The box's vertices lie at its bottom and top alone: the foot gets the model's 0.5, and the
    // top, one occlusionHeight higher, is back at 1.
    for (size_t i = 0; i < m->mesh->vertices.size(); ++i)
        EXPECT_FLOAT_EQ(m->mesh->occlusion[i], m->mesh->vertices[i].y < 0 ? 0.5f : 1.0f);
}

// The messages are fragments searched for in the error, so the wording around them may change, but
// the quoted field name and the part number must stay where they are listed.
TEST(ModelFormatTest, MalformedModelsSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({})", "\"parts\""},
        {R"({"parts":[{"shape":"blob"}]})", "part 0: unknown shape \"blob\""},
        {R"({"parts":[{"shape":"box","size":[1,2]}]})", "part 0: \"size\""},
        {R"({"parts":[{"shape":"box","subMesh":2}]})", "\"subMesh\" 2 has no material"},
        {R"({"parts":[{"shape":"box","color":"red"}]})", "\"color\""},
        {R"({"parts":[{"shape":"box","omit":["under"]}]})", "\"omit\""},
        {R"({"parts":[]})", "no faces"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Build(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " said: " << error;
    }
}

TEST(ModelFormatTest, EveryAuthoredModelLoads) {
    // Made before the assets, so that errors logged while they load are counted too.
    log::Capture capture;
    GfxAssets assets(DefaultContentDir());
    for (const char* name :
         {"Block_Cube", "Block_Slope", "Block_Half", "Block_Pillar", "Ground", "Rail", "Tree_Pine",
          "Tree_Round", "Bush", "Rock", "Flower", "Worker", "Train_Engine", "Train_Wagon"}) {
        auto m = assets.Model(name);
        // A model that fails to load comes back as the fallback, so comparing against it is what
        // detects the failure.
        EXPECT_NE(m, assets.FallbackModel()) << name;
        for (const std::string& mat : m->materials)
            EXPECT_NE(assets.SharedMaterial(mat), assets.FallbackMaterial()) << mat;
    }
    EXPECT_EQ(capture.CountErrors(), 0u);
}

TEST(ModelFormatTest, AMissingModelIsReportedWithItsFileAndDrawsTheStandIn) {
    log::Capture capture;
    World world;
    SceneObject& o = world.CreateObject("Broken");
    auto& filter = o.AddComponent<MeshFilter>();
    filter.meshName = "No_Such_Model";
    auto& renderer = o.AddComponent<MeshRenderer>();
    ASSERT_TRUE(filter.sharedMesh());
    // The renderer was given no materials, so slot 0 has to resolve to the fallback material.
    EXPECT_EQ(renderer.MaterialFor(0), world.services().gfxAssets().FallbackMaterial());
    const auto lines = capture.Matching("No_Such_Model");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Models/No_Such_Model.json"), std::string::npos) << lines[0];
    EXPECT_EQ(filter.meshName, "No_Such_Model") << "the authored name stays";
    // Asking again must not log again, or a broken object would fill the log while it is drawn.
    filter.sharedMesh();
    EXPECT_EQ(capture.Matching("No_Such_Model").size(), 1u) << "reported once";
}

}  // namespace
}  // namespace engine
