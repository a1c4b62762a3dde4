/*
 * Checks that a census of components, asked for those under a root, gives the same list in the
 * same order as a depth-first walk of the tree. Under puts the question to the census and Walked
 * builds the reference answer from GetComponentsInChildren, so most checks compare the two or
 * spell out the expected order. Listed looks at the census's whole membership instead, which also
 * holds markers that stand in no tree. The last test repeats the comparison after every one of 400
 * random changes.
 */
#include "platform/core/component_census.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"
#include "support/random_tree_changes.hpp"

namespace {
constexpr double kDt = 1.0 / 60.0;

// Special derives from this and so joins the same census: its members are listed as Marker
// pointers, with no list of their own.
struct Marker : engine::Component, engine::Census<Marker> {
    bool counts = true;
};
struct Other : engine::Component {};
// A kind of marker: counted as one.
struct Special : Marker {};

// Compares addresses and never reads through m, which lets a test ask about a marker that has
// already been destroyed.
bool Listed(const Marker* m) {
    const auto& all = engine::Census<Marker>::Members();
    return std::find(all.begin(), all.end(), m) != all.end();
}

std::vector<Marker*> Under(const engine::SceneObject& root, bool onlyCounting = false) {
    // Were the census to append instead of replace, this null would stay at the front and fail
    // every comparison, the checks for an empty result included.
    std::vector<Marker*> out{nullptr};  // whatever was there goes
    engine::Census<Marker>::Under(
        root, [onlyCounting](const Marker& m) { return !onlyCounting || m.counts; }, out);
    return out;
}

// The filter runs after the walk and keeps its order, so a difference from Under can lie in the
// order as well as in the members.
std::vector<Marker*> Walked(const engine::SceneObject& root, bool onlyCounting = false) {
    std::vector<Marker*> all, out;
    root.GetComponentsInChildren(all);
    for (Marker* m : all)
        if (!onlyCounting || m->counts) out.push_back(m);
    return out;
}
}  // namespace

TEST(Census, CountsAComponentFromItsMakingToItsDestruction) {
    engine::World world;
    engine::SceneObject& o = world.CreateObject("o");
    Marker& attached = o.AddComponent<Marker>();
    auto loose = std::make_unique<Special>();
    std::unique_ptr<engine::SceneObject> detached = world.CreateDetached("detached");
    Marker& onDetached = detached->AddComponent<Marker>();
    EXPECT_TRUE(Listed(&attached));
    EXPECT_TRUE(Listed(loose.get()));
    EXPECT_TRUE(Listed(&onDetached));

    // The address has to be taken before reset, which leaves the unique_ptr null.
    const Marker* gone = loose.get();
    loose.reset();
    EXPECT_FALSE(Listed(gone));
    world.Destroy(&attached);
    EXPECT_TRUE(Listed(&attached)) << "a destroy waits for the frame's end";
    world.Frame(kDt);
    EXPECT_FALSE(Listed(&attached));
    // The test owns the detached object, so the reset destroys it and its marker at once, with no
    // frame in between.
    detached.reset();
    EXPECT_FALSE(Listed(&onDetached));
}

// The depth-first order of a full walk: an object's own markers in the order of its components,
// then its children's in child order, whatever the order the markers were made in.
TEST(Census, GivesTheOrderOfAFullWalk) {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& a = world.CreateObject("a", &root);
    engine::SceneObject& b = world.CreateObject("b", &root);
    engine::SceneObject& b1 = world.CreateObject("b1", &b);
    Marker& onB1 = b1.AddComponent<Marker>();
    Marker& onB = b.AddComponent<Special>();
    Marker& onA = a.AddComponent<Marker>();
    b.AddComponent<Other>();
    Marker& secondOnB = b.AddComponent<Marker>();
    Marker& onRoot = root.AddComponent<Marker>();
    // The markers were made in the order onB1, onB, onA, secondOnB, onRoot, nearly the reverse of
    // what is expected here. A census that gave its members in the order of their making would
    // fail.
    EXPECT_EQ(Under(root), (std::vector<Marker*>{&onRoot, &onA, &onB, &secondOnB, &onB1}));

    b.SetSiblingIndex(0);
    EXPECT_EQ(Under(root), (std::vector<Marker*>{&onRoot, &onB, &secondOnB, &onB1, &onA}));
    EXPECT_EQ(Under(b), (std::vector<Marker*>{&onB, &secondOnB, &onB1}));
    // Now b1 is a child of a, so its marker moves from behind b's own markers to behind a's.
    b1.SetParent(&a);
    EXPECT_EQ(Under(root), (std::vector<Marker*>{&onRoot, &onB, &secondOnB, &onA, &onB1}));
    EXPECT_EQ(Under(root), Walked(root));
}

TEST(Census, FindsNothingOutsideTheRootOrSwitchedOff) {
    engine::World world;
    engine::World otherWorld;
    engine::SceneObject& parent = world.CreateObject("parent");
    engine::SceneObject& root = world.CreateObject("root", &parent);
    engine::SceneObject& child = world.CreateObject("child", &root);
    Marker& onChild = child.AddComponent<Marker>();
    parent.AddComponent<Marker>();
    world.CreateObject("beside").AddComponent<Marker>();
    otherWorld.CreateObject("root").AddComponent<Marker>();
    // Three markers must be left out: one on the root's own parent, one on an unrelated object of
    // the same world, and one in another world under an object also named root.
    EXPECT_EQ(Under(root), (std::vector<Marker*>{&onChild}));

    child.SetActive(false);
    EXPECT_TRUE(Under(root).empty());
    child.SetActive(true);
    parent.SetActive(false);
    EXPECT_TRUE(Under(root).empty()) << "an ancestor of the root switched off";
    parent.SetActive(true);
    // The flag is seen only by the predicate: the marker drops out of the filtered list but stays
    // in the unfiltered one.
    onChild.counts = false;
    EXPECT_TRUE(Under(root, /*onlyCounting=*/true).empty());
    EXPECT_EQ(Under(root), (std::vector<Marker*>{&onChild}));
}

// Random changes anywhere in a tree: after each, the list is the one a full walk gives.
TEST(Census, FollowsRandomChangesAsAFullWalkWould) {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("root");
    // Markers that are no part of the tree: on another root and on an object not yet placed.
    world.CreateObject("beside").AddComponent<Marker>();
    std::unique_ptr<engine::SceneObject> loose = world.CreateDetached("loose");
    loose->AddComponent<Marker>();
    testing_support::RandomTreeChanges<Marker, Special> changes(world, root, 777);
    for (int step = 0; step < 400; ++step) {
        changes.Step();
        // An ASSERT ends the test at the first step that differs. Later steps build on the same
        // tree, so their failures would only blur which change caused the first.
        ASSERT_EQ(Under(root), Walked(root)) << "after step " << step;
        ASSERT_EQ(Under(root, true), Walked(root, true)) << "after step " << step;
        const engine::SceneObject& inner = changes.AnyObject();
        ASSERT_EQ(Under(inner), Walked(inner)) << "under an inner object, after step " << step;
    }
}
