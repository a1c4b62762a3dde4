/*
 * Checks how a component's type decides two things: which lookups find it, and which callbacks the
 * world runs on it. The first test mixes a type that carries a kind bit, its subclass and a type
 * without a bit. The second takes small types that override different callbacks, makes each one
 * both directly and through a registry, runs two frames and compares the counts of calls with a
 * table.
 */
#include "platform/core/component.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/content/component_registry.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {
namespace {

// A type found by its kind bit, a subclass of it, and a type found by a dynamic_cast.
struct Tagged : Component {
    // TaggedChild inherits both the bit and the alias, but the alias still names Tagged. Comparing
    // the type asked for with Kinded therefore shows that the bit alone does not prove a
    // TaggedChild.
    static constexpr uint32_t kKind = 1u << 31;
    using Kinded = Tagged;
    // The base constructor runs for subclasses too, so a TaggedChild carries the same bit.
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
    // This object has the kind bit without being a TaggedChild, so a lookup that trusted the
    // inherited bit would wrongly return it.
    EXPECT_EQ(base.GetComponent<TaggedChild>(), nullptr);
    EXPECT_EQ(base.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(ComponentCast<Tagged>(static_cast<Component*>(nullptr)), nullptr);
}

// Types that leave some callbacks to the base and override others, publicly or not.
struct Counts {
    int updates = 0, lates = 0, starts = 0;
};
struct Counting : Component {
    Counts counts;
};
struct Quiet : Counting {};
struct PublicUpdate : Counting {
    void Update() override { ++counts.updates; }
};
// A virtual call through the base ignores the access of the override, so this type must tick just
// as PublicUpdate does.
struct HiddenUpdate : Counting {
protected:
    void Update() override { ++counts.updates; }
};
struct HiddenLate : Counting {
private:
    void LateUpdate() override { ++counts.lates; }
};
struct StartOnly : Counting {
protected:
    void Start() override { ++counts.starts; }
};
// Overrides nothing itself; the Update it gets from its parent must still count as an override.
struct InheritsUpdate : PublicUpdate {};

struct CallbackCase {
    const char* type;
    Counting& (*add)(SceneObject&);
    void (*enrol)(ComponentRegistry&);
    Counts afterTwoFrames;
    bool startedAtOnce;
};
template <class T>
CallbackCase CaseOf(const char* type, Counts afterTwoFrames, bool startedAtOnce) {
    // Lambdas without captures convert to plain function pointers, so each table row keeps its
    // concrete type T although the rows share one struct.
    return {type, [](SceneObject& o) -> Counting& { return o.AddComponent<T>(); },
            [](ComponentRegistry& r) { r.Register<T>("Made"); }, afterTwoFrames, startedAtOnce};
}

TEST(ComponentCallbacks, WhatATypeLeavesToTheBaseNeverWaitsWhatItOverridesAlwaysRuns) {
    const CallbackCase cases[] = {
        CaseOf<Quiet>("Quiet", {0, 0, 0}, true),
        CaseOf<PublicUpdate>("PublicUpdate", {2, 0, 0}, false),
        CaseOf<HiddenUpdate>("HiddenUpdate", {2, 0, 0}, false),
        CaseOf<HiddenLate>("HiddenLate", {0, 2, 0}, false),
        CaseOf<StartOnly>("StartOnly", {0, 0, 1}, false),
        CaseOf<InheritsUpdate>("InheritsUpdate", {2, 0, 0}, false),
    };
    for (const CallbackCase& c : cases)
        for (const bool byRegistry : {false, true}) {
            SCOPED_TRACE(std::string(c.type) + (byRegistry ? " from the registry" : " added in code"));
            World world;
            SceneObject& o = world.CreateObject("o");
            ComponentRegistry registry;
            c.enrol(registry);
            Counting* made =
                byRegistry ? dynamic_cast<Counting*>(&o.AttachComponent(registry.Create("Made"))) : &c.add(o);
            ASSERT_NE(made, nullptr);
            // Read before any frame has run: only Quiet, which overrides no callback, counts as
            // started from the beginning.
            EXPECT_EQ(made->hasStarted(), c.startedAtOnce);
            world.Frame(1.0 / 60);
            world.Frame(1.0 / 60);
            EXPECT_EQ(made->counts.updates, c.afterTwoFrames.updates);
            EXPECT_EQ(made->counts.lates, c.afterTwoFrames.lates);
            EXPECT_EQ(made->counts.starts, c.afterTwoFrames.starts);
            EXPECT_TRUE(made->hasStarted());
            // Only an Update override counts as ticking: HiddenLate runs LateUpdate twice and
            // still leaves the count at 0.
            EXPECT_EQ(world.tickingCount(), c.afterTwoFrames.updates > 0 ? 1u : 0u);
        }
}

}  // namespace
}  // namespace engine
