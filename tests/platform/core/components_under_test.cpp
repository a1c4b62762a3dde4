#include "platform/core/components_under.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"

namespace {
constexpr double kDt = 1.0 / 60.0;

struct Marker : engine::Component {};
struct Other : engine::Component {};

std::vector<Marker*> Walked(const engine::SceneObject& root) {
    std::vector<Marker*> out;
    root.GetComponentsInChildren(out);
    return out;
}

struct Tree {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& a = world.CreateObject("a", &root);
    engine::SceneObject& b = world.CreateObject("b", &root);
    engine::SceneObject& a1 = world.CreateObject("a1", &a);
    Marker& onRoot = root.AddComponent<Marker>();
    Marker& onA1 = a1.AddComponent<Marker>();
    Marker& onB = b.AddComponent<Marker>();
};
}  // namespace

TEST(ComponentsUnder, FollowsActivationHereAndAboveTheRoot) {
    Tree t;
    t.b.AddComponent<Other>();
    engine::SceneObject& parent = t.world.CreateObject("parent");
    t.root.SetParent(&parent);
    engine::ComponentsUnder<Marker> found;
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onA1, &t.onB}));

    t.a.SetActive(false);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB}));
    t.b.SetActive(false);
    t.a.SetActive(true);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onA1}));
    parent.SetActive(false);
    EXPECT_TRUE(found.Active(t.root).empty());
    parent.SetActive(true);
    EXPECT_EQ(found.Active(t.root), Walked(t.root));
}

TEST(ComponentsUnder, WalksNoMoreWhileNothingBelowChanges) {
    Tree t;
    engine::ComponentsUnder<Marker> found;
    found.Active(t.root);
    t.a.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    t.world.CreateObject("elsewhere").AddComponent<Marker>();
    t.world.Frame(kDt);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onA1, &t.onB}));
    EXPECT_EQ(found.scans(), 1u) << "moves and objects outside the subtree leave it as it was";
    t.a1.AddComponent<Other>();
    found.Active(t.root);
    EXPECT_EQ(found.scans(), 2u);
}

TEST(ComponentsUnder, WalksAgainWhenTheTreeChanges) {
    Tree t;
    engine::ComponentsUnder<Marker> found;
    found.Active(t.root);

    // Each change below alters what a walk finds or its order; the list must follow every one.
    Marker& late = t.a.AddComponent<Marker>();
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &late, &t.onA1, &t.onB}));

    t.b.SetSiblingIndex(0);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB, &late, &t.onA1}));

    t.a1.SetParent(nullptr);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB, &late}));

    engine::SceneObject& c = t.world.CreateObject("c", &t.root);
    Marker& onC = c.AddComponent<Marker>();
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB, &late, &onC}));

    t.world.Destroy(&late);
    t.world.Destroy(&t.b);
    t.world.Frame(kDt);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &onC}));
    EXPECT_EQ(found.Active(t.root), Walked(t.root));
}

TEST(ComponentsUnder, AnotherRootIsWalkedOnItsOwn) {
    Tree t;
    engine::ComponentsUnder<Marker> found;
    found.Active(t.root);
    EXPECT_EQ(found.Active(t.a), (std::vector<Marker*>{&t.onA1}));
    EXPECT_EQ(found.Active(t.root).size(), 3u);
}
