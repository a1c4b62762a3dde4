#include "platform/core/component.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {
namespace {

// A type found by its kind bit, a subclass of it, and a type found by a dynamic_cast.
struct Tagged : Component {
    static constexpr uint32_t kKind = 1u << 31;
    using Kinded = Tagged;
    Tagged() { AddKind(kKind); }
};
struct TaggedChild : Tagged {};
struct Plain : Component {};

TEST(ComponentCast, FindsAKindAndItsSubclassesButNeverTakesTheKindForASubclass) {
    World world;
    SceneObject& both = world.CreateObject("Both");
    both.AddComponent<Plain>();
    TaggedChild& child = both.AddComponent<TaggedChild>();
    EXPECT_EQ(both.GetComponent<Tagged>(), &child);
    EXPECT_EQ(both.GetComponent<TaggedChild>(), &child);
    EXPECT_NE(both.GetComponent<Plain>(), nullptr);

    SceneObject& base = world.CreateObject("Base");
    Tagged& kinded = base.AddComponent<Tagged>();
    EXPECT_EQ(ComponentCast<Tagged>(&kinded), &kinded);
    EXPECT_EQ(base.GetComponent<TaggedChild>(), nullptr);
    EXPECT_EQ(base.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(ComponentCast<Tagged>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
