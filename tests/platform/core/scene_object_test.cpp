/*
 * Moves the children of one parent about and checks that the order of names and each child's
 * siblingIndex agree with the real list. A MoveCase supplies the moves and the expected order, and
 * SiblingMoves runs it on a fresh Siblings world. Whatever is left is then moved to another
 * parent, one by one. A separate test does the same check for roots, which have no parent object
 * to ask.
 */
#include "platform/core/scene_object.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

// Children are found among their siblings from where they were last seen (a hint kept as they
// come and go); every way of moving them must still find each one where it really is.

namespace {

constexpr double kDt = 1.0 / 60.0;

// A world with two roots, parent and other, where parent starts with the children c0 to c9.
struct Siblings {
    engine::World world;
    engine::SceneObject* parent = nullptr;
    engine::SceneObject* other = nullptr;
    std::vector<engine::SceneObject*> kids;

    Siblings() {
        parent = &world.CreateObject("parent");
        other = &world.CreateObject("other");
        for (int i = 0; i < 10; ++i) kids.push_back(&world.CreateObject("c" + std::to_string(i), parent));
    }
    // The index is the child's number at creation, not its present place: c(7) is still c7 after
    // it moves. Once Leave(i) has run, kids[i] points to a destroyed object and must not be used.
    engine::SceneObject& c(size_t i) { return *kids[i]; }
    // Runs a frame after Destroy so the child has left the list before the next move is made.
    void Leave(size_t i) {
        world.Destroy(kids[i]);
        world.Frame(kDt);
    }
    std::string Order() const {
        std::string out;
        for (size_t i = 0; i < parent->childCount(); ++i) out += (i ? " " : "") + parent->child(i)->name();
        return out;
    }
};

// The order is the children's names from front to back, parted by single spaces, as Order() writes
// them.
struct MoveCase {
    const char* name;
    std::function<void(Siblings&)> moves;
    const char* order;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class SiblingMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(SiblingMoves, EveryChildIsFoundWhereItIs) {
    Siblings s;
    GetParam().moves(s);
    EXPECT_EQ(s.Order(), GetParam().order);
    for (size_t i = 0; i < s.parent->childCount(); ++i)
        EXPECT_EQ(s.parent->child(i)->siblingIndex(), i) << s.parent->child(i)->name();
    // Each one can still leave: taking them out from the back checks every place once more.
    while (s.parent->childCount() > 0) {
        // The loop ends because SetParent takes the child out of this list. The new parent must
        // show it at its back.
        engine::SceneObject* last = s.parent->child(s.parent->childCount() - 1);
        last->SetParent(s.other);
        EXPECT_EQ(s.other->child(s.other->childCount() - 1), last);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SiblingMoves,
    testing::Values(MoveCase{"LeavingFromTheFront",
                             [](Siblings& s) {
                                 s.Leave(0);
                                 s.Leave(1);
                                 s.Leave(2);
                             },
                             "c3 c4 c5 c6 c7 c8 c9"},
                    MoveCase{"LeavingAllInOneFrame",
                             [](Siblings& s) {
                                 // The four are destroyed out of list order, and a single frame
                                 // then has to take them out together.
                                 for (size_t i : {5u, 1u, 8u, 0u}) s.world.Destroy(&s.c(i));
                                 s.world.Frame(kDt);
                             },
                             "c2 c3 c4 c6 c7 c9"},
                    // c7 moved in front of c5 pushes c5 one place further back than it was placed.
                    MoveCase{"ASiblingMovedInFrontPushesItBack",
                             [](Siblings& s) {
                                 // The list becomes c0 c7 c1 c2 c3 c4 c5 c6 c8 c9, so c5 now
                                 // stands at 6 and must be found there to leave.
                                 s.c(7).SetSiblingIndex(1);
                                 s.Leave(5);
                             },
                             "c0 c7 c1 c2 c3 c4 c6 c8 c9"},
                    MoveCase{"MovedToTheBackThenTheFront",
                             [](Siblings& s) {
                                 // Index 9 is the last place of ten. After c4 leaves, c2 stands at
                                 // 8 and goes from there to the front.
                                 s.c(2).SetSiblingIndex(9);
                                 s.Leave(4);
                                 s.c(2).SetSiblingIndex(0);
                                 s.Leave(9);
                             },
                             "c2 c0 c1 c3 c5 c6 c7 c8"},
                    MoveCase{"ReparentedAwayAndBack",
                             [](Siblings& s) {
                                 // c0 stays with the other parent, while c3 comes back at the end
                                 // of the list instead of its old place.
                                 s.c(3).SetParent(s.other);
                                 s.c(0).SetParent(s.other);
                                 s.c(3).SetParent(s.parent);
                                 s.Leave(6);
                             },
                             "c1 c2 c4 c5 c7 c8 c9 c3"},
                    MoveCase{"ARootAmongRoots",
                             [](Siblings& s) {
                                 // The roots are siblings too: the parent leaves its scene's list and comes
                                 // back.
                                 s.c(1).SetParent(nullptr);
                                 // The parent takes its nine remaining children along; c1 is a
                                 // root meanwhile and later rejoins at the back.
                                 s.parent->SetParent(s.other);
                                 s.parent->SetParent(nullptr);
                                 s.c(1).SetParent(s.parent);
                                 s.Leave(8);
                             },
                             "c0 c2 c3 c4 c5 c6 c7 c9 c1"}));

TEST(SceneObjectSiblings, ARootKnowsItsPlaceAmongTheRoots) {
    engine::World world;
    std::vector<engine::SceneObject*> roots;
    for (int i = 0; i < 5; ++i) roots.push_back(&world.CreateObject("r" + std::to_string(i)));
    // Read instead of assumed, so the test does not depend on the roots starting at 0.
    const size_t first = roots[0]->siblingIndex();
    world.Destroy(roots[1]);
    world.Frame(kDt);
    EXPECT_EQ(roots[0]->siblingIndex(), first);
    // With r1 gone the later roots close the gap: r2 goes from first + 2 to first + 1, and r4 from
    // first + 4 to first + 3.
    EXPECT_EQ(roots[2]->siblingIndex(), first + 1);
    EXPECT_EQ(roots[4]->siblingIndex(), first + 3);
    EXPECT_EQ(world.CreateDetached("loose")->siblingIndex(), 0u) << "an object in no list is first";
}

}  // namespace
