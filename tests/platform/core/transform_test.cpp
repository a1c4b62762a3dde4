/*
 * Checks that what a Transform caches, its matrices, rotations and version, stays right as
 * ancestors move, turn and change, whichever reads come in between. Most tests build a short chain
 * of objects, change one link and compare a descendant with a value worked out by hand. The order
 * of reads and changes is part of each case: an added or dropped read alters which caches are
 * clean. The last tests ask for equal bits where a shorter way must match the full calculation.
 */
#include "platform/core/transform.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/core/world.hpp"

namespace {
// The tolerance is absolute and applies to each axis, which suits the small coordinates used here.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, CachedWorldMatricesFollowEveryOrderOfMovesAndReads) {
    engine::World world;
    auto& root = world.CreateObject("root");
    auto& mid = world.CreateObject("mid", &root);
    auto& leaf = world.CreateObject("leaf", &mid);
    leaf.transform().SetLocalPosition({1, 0, 0});

    // Two moves of an ancestor before anyone reads: the second must still reach the leaf.
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalPosition({20, 0, 0});
    ExpectNear(leaf.transform().position(), {21, 0, 0});

    // Read the middle only, then move the root: the leaf was never cleaned and follows.
    mid.transform().SetLocalPosition({0, 5, 0});
    (void)mid.transform().position();
    root.transform().SetLocalEulerAngles({0, 90, 0});
    // The leaf is at (1, 5, 0) in the root's space. The quarter turn about y takes +x to -z,
    // giving (0, 5, -1), and the root's position adds 20 to x.
    ExpectNear(leaf.transform().position(), {20, 5, -1});

    // The inverse is rebuilt after a move of an ancestor.
    ExpectNear(leaf.transform().InverseTransformPoint(leaf.transform().position()), {0, 0, 0});
    root.transform().SetLocalPosition({0, 0, 0});
    // The root is back at the origin but still turned, so the leaf's world position is (0, 5, -1),
    // which must map to its own origin.
    ExpectNear(leaf.transform().InverseTransformPoint({0, 5, -1}), {0, 0, 0});

    // Setting a world position under a moved parent lands where asked.
    leaf.transform().SetPosition({3, 4, 5});
    // Under the turned root and the mid at height 5, this needs a local position of (-5, -1, 3).
    ExpectNear(leaf.transform().position(), {3, 4, 5});
}

TEST(Transform, CachedWorldRotationsFollowEveryTurnOfAnAncestorAndEveryNewParent) {
    engine::World world;
    auto& root = world.CreateObject("root");
    auto& mid = world.CreateObject("mid", &root);
    auto& leaf = world.CreateObject("leaf", &mid);
    auto forward = [](engine::SceneObject& o) { return o.transform().forward(); };
    ExpectNear(forward(leaf), {0, 0, 1});

    // Moves between reads change no rotation; a turn after them still reaches the leaf.
    leaf.transform().SetLocalPosition({1, 0, 0});
    // Neither move may leave the cached rotation marked in a way that keeps the turn below from
    // reaching the leaf.
    root.transform().SetLocalPosition({5, 0, 0});
    ExpectNear(forward(leaf), {0, 0, 1});
    root.transform().SetLocalEulerAngles({0, 90, 0});
    ExpectNear(forward(leaf), {1, 0, 0});

    // Read the middle only, then turn the root twice: the leaf was never read and follows.
    mid.transform().SetLocalEulerAngles({0, 90, 0});
    // The two quarter turns add up to 180 degrees, so forward points to -z.
    ExpectNear(forward(mid), {0, 0, -1});
    root.transform().SetLocalEulerAngles({0, 0, 0});
    // No read comes between the two turns, and the second must still count: 180 from the root and
    // 90 from the middle make 270 degrees, which is -x.
    root.transform().SetLocalEulerAngles({0, 180, 0});
    ExpectNear(forward(leaf), {-1, 0, 0});
    // The leaf's offset (1, 0, 0) becomes (0, 0, -1) under the middle and (0, 0, 1) under the
    // root, which stands at x = 5.
    ExpectNear(leaf.transform().position(), {5, 0, 1});  // the matrices agree

    // A new parent turned otherwise, with and without keeping the world pose.
    auto& other = world.CreateObject("other");
    other.transform().SetLocalEulerAngles({0, -90, 0});
    ExpectNear(forward(other), {-1, 0, 0});
    // The local rotation is kept, and the leaf has none, so it takes on the new parent's turn of
    // -90 degrees.
    leaf.SetParent(&other, /*worldPositionStays=*/false);
    ExpectNear(forward(leaf), {-1, 0, 0});
    // The world pose is kept: under a root turned by 180 degrees, the leaf's -90 becomes a local
    // turn of 90.
    leaf.SetParent(&root, /*worldPositionStays=*/true);
    ExpectNear(forward(leaf), {-1, 0, 0});
    root.transform().SetLocalEulerAngles({0, 0, 0});
    ExpectNear(forward(leaf), {1, 0, 0});  // its own quarter turn is left
}

TEST(Transform, ACountedTransformBumpsItsCounterWithEveryVersion) {
    engine::World world;
    auto& root = world.CreateObject("root");
    auto& mid = world.CreateObject("mid", &root);
    auto& leaf = world.CreateObject("leaf", &mid);
    auto& other = world.CreateObject("other");
    uint64_t changes = 0;
    // The transform goes on writing through this pointer, so the counter has to live until
    // counting is ended or the transform is gone.
    leaf.transform().CountChangesIn(&changes);
    // Runs a change and checks that the counter rose by as much as the version did. Returns
    // whether it rose at all, so a case can also expect no change.
    auto bumped = [&](auto&& change) {
        const uint64_t version = leaf.transform().version(), before = changes;
        change();
        EXPECT_EQ(changes - before, leaf.transform().version() - version);
        return changes != before;
    };

    EXPECT_TRUE(bumped([&] { leaf.transform().SetLocalPosition({1, 0, 0}); }));
    EXPECT_TRUE(bumped([&] { leaf.transform().SetLocalScale({2, 2, 2}); }));
    EXPECT_TRUE(bumped([&] { leaf.transform().SetLocalEulerAngles({0, 30, 0}); }));
    // An object outside the leaf's chain of parents must leave both numbers alone.
    EXPECT_FALSE(bumped([&] { other.transform().SetLocalPosition({4, 0, 0}); }));
    // Once the parent's matrices were read (as setting a world position does), the next move
    // of any ancestor reaches the leaf.
    leaf.transform().SetPosition({2, 0, 0});
    EXPECT_TRUE(bumped([&] { root.transform().SetLocalPosition({0, 3, 0}); }));
    (void)leaf.transform().position();
    EXPECT_TRUE(bumped([&] { mid.transform().SetLocalEulerAngles({0, 90, 0}); }));
    EXPECT_TRUE(bumped([&] { leaf.SetParent(&other, true); }));
    // The counter stays attached through the change of parent.
    EXPECT_EQ(leaf.transform().changeCounter(), &changes);

    leaf.transform().CountChangesIn(nullptr);
    const uint64_t before = changes;
    leaf.transform().SetLocalPosition({7, 0, 0});
    EXPECT_EQ(changes, before) << "no longer counted";
}

TEST(Transform, EulerAnglesRoundTripThroughQuaternions) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {10, 200, 350}, {-20, 0, 0}};
    for (const glm::vec3& deg : cases) {
        const glm::quat q = engine::Transform::EulerToQuat(deg);
        const glm::quat back = engine::Transform::EulerToQuat(engine::Transform::QuatToEuler(q));
        // q and -q are the same rotation, so the size of the dot product is compared. The angles
        // themselves are not, since different triples can describe one turn.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << deg.x << " " << deg.y << " " << deg.z;
    }
    // Yaw 90 turns forward (+z) to +x.
    const glm::vec3 f = engine::Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    ExpectNear(f, {1, 0, 0});
}

TEST(Transform, AKeptParentMatrixPlacesAsSetPositionDoesAfterEveryChangeAbove) {
    engine::World world;
    auto& root = world.CreateObject("root");
    auto& parent = world.CreateObject("parent", &root);
    auto& otherParent = world.CreateObject("other parent", &root);
    // Two siblings go through the same changes and are placed at the same points, so a difference
    // in their local positions comes from the kept matrix.
    auto& kept = world.CreateObject("placed through the kept matrix", &parent);
    auto& plain = world.CreateObject("placed as usual", &parent);
    root.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalEulerAngles({0, 30, 0});
    otherParent.transform().SetLocalScale({2, 1, 0.5f});
    // One object serves all the steps, so it must notice by itself that the parent moved or was
    // exchanged.
    engine::Transform::ParentMatrix matrix;

    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"nothing", [] {}},
        {"the parent moves",
         [&] {
             parent.transform().SetLocalPosition({0, 4, 0});
         }},
        {"the parent turns",
         [&] {
             parent.transform().SetLocalEulerAngles({10, 60, 0});
         }},
        {"the parent grows",
         [&] {
             parent.transform().SetLocalScale({3, 3, 3});
         }},
        {"the root moves",
         [&] {
             root.transform().SetLocalPosition({-5, 0, 7});
         }},
        {"the root turns",
         [&] {
             root.transform().SetLocalEulerAngles({0, 0, 45});
         }},
        {"both move under another parent",
         [&] {
             kept.SetParent(&otherParent, true);
             plain.SetParent(&otherParent, true);
         }},
        {"both leave their parent",
         [&] {
             // With no parent, the world position has to come out as the local one, and the matrix
             // kept from the former parent must not be applied.
             kept.SetParent(nullptr, true);
             plain.SetParent(nullptr, true);
         }},
        {"both go back under the first parent",
         [&] {
             kept.SetParent(&parent, true);
             plain.SetParent(&parent, true);
         }},
    };
    float x = 0.25f;
    for (const auto& step : steps) {
        step.apply();
        for (int i = 0; i < 2; ++i) {  // twice: once reading the matrix, once keeping it
            // A new x for each placement keeps an earlier result from passing as the present one.
            x += 1.5f;
            // 10/3 has no exact float value, so a different order of calculation is likely to show
            // in the last bits.
            const glm::vec3 at{x, -0.75f, 10.0f / 3.0f};
            kept.transform().SetPosition(at, matrix);
            plain.transform().SetPosition(at);
            EXPECT_EQ(std::memcmp(&kept.transform().localPosition(), &plain.transform().localPosition(),
                                  sizeof(glm::vec3)),
                      0)
                << "after " << step.change;
        }
    }
}

TEST(Transform, EulerToQuatGivesTheBitsOfTheFullProductForZeroAndOtherAngles) {
    // The product of the three turns as glm makes them, whatever the angles.
    auto full = [](const glm::vec3& deg) {
        const glm::vec3 r = glm::radians(deg);
        // Read from the right, the product turns about z first, then x, then y.
        return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                              glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                              glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
    };
    // Negative zeros, a tiny angle and full circles are near zero without being plain zero; 360
    // degrees in float radians has a sine that is not exactly 0.
    const glm::vec3 cases[] = {{0, 0, 0},     {0, 0, 37.5f}, {0, -90, 0},          {12, 0, 0},
                               {-0.0f, 0, 5}, {0, -0.0f, 0}, {0, 0, -0.0f},        {1e-30f, 0, 0},
                               {360, 0, 720}, {30, 45, 60},  {-0.0f, -0.0f, -0.0f}};
    for (const glm::vec3& deg : cases) {
        const glm::quat q = engine::Transform::EulerToQuat(deg), expected = full(deg);
        // Bytes are compared because == would let a zero of the wrong sign through.
        EXPECT_EQ(std::memcmp(&q, &expected, sizeof q), 0) << deg.x << " " << deg.y << " " << deg.z;
    }
}
