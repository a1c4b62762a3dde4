/*
 * Checks a cached list of the components under a root: it must always equal a fresh walk of the
 * tree, yet be rebuilt only where something changed. Walked gives the fresh walk, and Tree sets up
 * the small scene that most tests start from. Results are compared after changes of activation,
 * order, parent and membership, while scans and objectsVisited show how much work a query did. A
 * list filtered by a test of its own also needs Forget when that test's answer changes, because
 * such a change does not touch the tree.
 */
#include "platform/core/components_under.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"
#include "support/random_tree_changes.hpp"

namespace {
constexpr double kDt = 1.0 / 60.0;

struct Marker : engine::Component {
    bool counts = true;
};
struct Other : engine::Component {};
// A kind of marker: found as one.
struct Special : Marker {};

// Admits the markers that count; whoever switches one calls Forget.
struct Counted {
    bool operator()(const Marker& m) const { return m.counts; }
};

std::vector<Marker*> Walked(const engine::SceneObject& root) {
    std::vector<Marker*> out;
    root.GetComponentsInChildren(out);
    return out;
}

// Members are initialised in the order they are declared, so the world must come first and each
// parent before its children. The root has the children a and b, and a1 sits under a. There are
// markers on root, a1 and b but none on a, which gives the walk order onRoot, onA1, onB.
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
    // Only a was switched off; a1 is still active itself, but its marker goes because an object
    // above it is off.
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB}));
    t.b.SetActive(false);
    t.a.SetActive(true);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onA1}));
    // The change is above the root, outside the subtree the list covers, and must still empty it.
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
    // The new component is no Marker, so the result stays the same, but the subtree has changed
    // and the next query has to look again.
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
    // The new marker sits on a, so it comes before the one on a1: an object's own components
    // precede those of its children.
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &late, &t.onA1, &t.onB}));

    t.b.SetSiblingIndex(0);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB, &late, &t.onA1}));

    // Without a parent, a1 is no longer below the root, though it and its marker live on.
    t.a1.SetParent(nullptr);
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB, &late}));

    engine::SceneObject& c = t.world.CreateObject("c", &t.root);
    Marker& onC = c.AddComponent<Marker>();
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB, &late, &onC}));

    // Both destroys wait for the end of the frame, so the list is only compared after Frame. The
    // marker onB goes along with its object b.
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
    // The same instance is asked about another root and then about the first again; neither answer
    // may leak into the other.
    EXPECT_EQ(found.Active(t.a), (std::vector<Marker*>{&t.onA1}));
    EXPECT_EQ(found.Active(t.root).size(), 3u);
}

TEST(ComponentsUnder, LooksOnlyAtTheBranchThatChanged) {
    Tree t;
    engine::SceneObject& busy = t.world.CreateObject("busy", &t.root);
    // These twenty objects exist only to make a full walk costly, so that visiting the quiet
    // branch again would show in the count.
    for (int i = 0; i < 20; ++i) t.world.CreateObject("quiet", &t.a1);
    engine::ComponentsUnder<Marker> found;
    found.Active(t.root);
    const uint64_t first = found.objectsVisited();

    // What a coin flying in and out of one branch does, again and again.
    for (int i = 0; i < 5; ++i) {
        // A round has two queries after a change. The first can visit root, busy and coin, the
        // second root and busy once the coin is gone: five visits, or 25 over five rounds.
        engine::SceneObject& coin = t.world.CreateObject("coin", &busy);
        coin.AddComponent<Other>();
        EXPECT_EQ(found.Active(t.root), Walked(t.root));
        t.world.Destroy(&coin);
        t.world.Frame(kDt);
        EXPECT_EQ(found.Active(t.root), Walked(t.root));
    }
    // Each round looks at the root, the busy branch and the coin, never at the quiet branch.
    EXPECT_LE(found.objectsVisited() - first, 5u * 5u);
    // Shows that the first query did count the twenty quiet objects; otherwise the bound above
    // would prove nothing.
    EXPECT_GT(first, 20u);
}

TEST(ComponentsUnder, KeepsWhatItsTestAdmitsUntilToldToForget) {
    Tree t;
    t.onA1.counts = false;
    engine::ComponentsUnder<Marker, Counted> found;
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onB}));
    // A plain field of the marker: writing it changes nothing in the tree, so the list cannot
    // notice and still holds both markers until Forget.
    t.onB.counts = false;
    EXPECT_EQ(found.Active(t.root).size(), 2u) << "nothing below changed: the list stands";
    found.Forget();
    EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot}));
}

// Random changes anywhere in a tree: after each, the list is the one a full walk gives.
TEST(ComponentsUnder, ChildrenThatComeAfterOthersLeftAreFoundAsAFullWalkWould) {
    // The nodes of children that leave serve those that come next; a coin with a child of its
    // own leaves a node that held a child.
    Tree t;
    engine::ComponentsUnder<Marker> found;
    ASSERT_EQ(found.Active(t.root), Walked(t.root));
    for (int round = 0; round < 6; ++round) {
        std::vector<engine::SceneObject*> coins;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& coin = t.world.CreateObject("coin", &t.b);
            // The markers alternate from round to round: round 0 puts them on coins 0 and 2, round
            // 1 on coin 1 only. The spark's place moves as well, to the coin numbered round % 3.
            if ((i + round) % 2 == 0) coin.AddComponent<Marker>();
            if (i == round % 3) t.world.CreateObject("spark", &coin).AddComponent<Marker>();
            coins.push_back(&coin);
        }
        EXPECT_EQ(found.Active(t.root), Walked(t.root)) << "round " << round;
        // In round 1 this coin has both a marker and a spark, so switching it off must hide two
        // markers at once.
        if (round % 2) coins[1]->SetActive(false);
        EXPECT_EQ(found.Active(t.root), Walked(t.root)) << "round " << round;
        for (engine::SceneObject* coin : coins) t.world.Destroy(coin);
        t.world.Frame(kDt);
        // With all coins gone, the list must be back to the three markers of the Tree, whatever
        // nodes the round left behind.
        EXPECT_EQ(found.Active(t.root), (std::vector<Marker*>{&t.onRoot, &t.onA1, &t.onB}))
            << "round " << round;
    }
}

TEST(ComponentsUnder, FollowsRandomChangesAsAFullWalkWould) {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("root");
    engine::ComponentsUnder<Marker> found;
    // Of the same tree: only the markers that count, and the kind of marker.
    engine::ComponentsUnder<Marker, Counted> counted;
    engine::ComponentsUnder<Special> special;
    // Filters a fresh walk with the given test, so the one reference serves both the counted and
    // the special list.
    auto walked = [&root](auto keep) {
        std::vector<Marker*> out;
        for (Marker* m : Walked(root))
            if (keep(*m)) out.push_back(m);
        return out;
    };
    testing_support::RandomTreeChanges<Marker, Special> changes(world, root, 12345);
    for (int step = 0; step < 400; ++step) {
        changes.Step();
        ASSERT_EQ(found.Active(root), Walked(root)) << "after step " << step;
        ASSERT_EQ(counted.Active(root), walked(Counted{})) << "after step " << step;
        const auto& specials = special.Active(root);
        // The specials are copied into a vector of Marker pointers because vectors of different
        // pointer types cannot be compared.
        ASSERT_EQ(std::vector<Marker*>(specials.begin(), specials.end()),
                  walked([](const Marker& m) { return dynamic_cast<const Special*>(&m) != nullptr; }))
            << "after step " << step;
    }
}
