#include "platform/gfx/mesh_renderer.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {
namespace {

// A renderer of its own kind, so that it is still found as a mesh renderer.
struct OutlinedRenderer : MeshRenderer {};

// Filters and renderers are found by their kind bits: a bit shared with another kind would find
// one for the other.
TEST(MeshRendererKinds, AreFoundAmongEveryOtherKindAndNeverTakenForOne) {
    World world;
    SceneObject& mixed = world.CreateObject("Mixed");
    ui::RectTransform& rect = mixed.AddComponent<ui::RectTransform>();
    ui::Canvas& canvas = mixed.AddComponent<ui::Canvas>();
    ui::CanvasGroup& group = mixed.AddComponent<ui::CanvasGroup>();
    EXPECT_EQ(mixed.GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(mixed.GetComponent<MeshRenderer>(), nullptr);

    MeshRenderer& renderer = mixed.AddComponent<MeshRenderer>();
    EXPECT_EQ(mixed.GetComponent<MeshFilter>(), nullptr) << "a renderer is no filter";
    MeshFilter& filter = mixed.AddComponent<MeshFilter>();
    EXPECT_EQ(mixed.GetComponent<MeshFilter>(), &filter);
    EXPECT_EQ(mixed.GetComponent<MeshRenderer>(), &renderer);
    EXPECT_EQ(renderer.filter(), &filter);
    EXPECT_EQ(mixed.GetComponent<ui::RectTransform>(), &rect);
    EXPECT_EQ(mixed.GetComponent<ui::Canvas>(), &canvas);
    EXPECT_EQ(mixed.GetComponent<ui::CanvasGroup>(), &group);
    EXPECT_EQ(mixed.GetComponent<ui::Graphic>(), nullptr);

    SceneObject& outlined = world.CreateObject("Outlined");
    OutlinedRenderer& own = outlined.AddComponent<OutlinedRenderer>();
    EXPECT_EQ(outlined.GetComponent<MeshRenderer>(), &own);
    EXPECT_EQ(outlined.GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(mixed.GetComponent<OutlinedRenderer>(), nullptr);
}

}  // namespace
}  // namespace engine
