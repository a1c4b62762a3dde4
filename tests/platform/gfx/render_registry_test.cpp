/*
 * Checks the list that holds enabled components, first alone and then as the registry of a world's
 * renderers. The parameterised cases apply the same steps to two lists, one whose items keep their
 * slot and one whose items must be searched for, and compare the visiting order as they go.
 * Another test frees an item while it is still listed. The last changes a world at random and
 * compares the registry with what the renderers report about themselves.
 */
#include "platform/gfx/render_registry.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace engine {
namespace {

// One listed thing that keeps its slot and one that does not: the list finds the first at once
// and searches for the second, and both must leave the same order behind.
struct Slotted : Object {
    explicit Slotted(int i) : id(i) {}
    int id;
    EnabledListSlot listSlot;
};
struct Searched : Object {
    explicit Searched(int i) : id(i) {}
    int id;
};

template <class T>
std::vector<int> Order(const EnabledList<T>& list) {
    std::vector<int> ids;
    list.ForEach([&](T& t) { ids.push_back(t.id); });
    return ids;
}

// The id doubles as the index into both item vectors, because item i is built with id i, so it
// must stay within 0 to 5.
struct Step {
    bool add;
    int id;
};

// The name becomes the suffix of the generated test's name, so it must be unique here and hold no
// spaces.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

class EnabledListOrder : public ::testing::TestWithParam<Case> {};

TEST_P(EnabledListOrder, KeepingSlotsLeavesTheOrderASearchLeaves) {
    constexpr int kItems = 6;
    std::vector<std::unique_ptr<Slotted>> slotted;
    std::vector<std::unique_ptr<Searched>> searched;
    EnabledList<Slotted> fast;
    EnabledList<Searched> slow;
    for (int i = 0; i < kItems; ++i) {
        slotted.push_back(std::make_unique<Slotted>(i));
        searched.push_back(std::make_unique<Searched>(i));
        fast.Add(slotted.back().get());
        slow.Add(searched.back().get());
    }
    for (const Step& s : GetParam().steps) {
        if (s.add) {
            fast.Add(slotted[s.id].get());
            slow.Add(searched[s.id].get());
        } else {
            fast.Remove(slotted[s.id].get());
            slow.Remove(searched[s.id].get());
        }
        // Checked after each step because the end can hide a wrong order: EveryOneFromTheFront
        // finishes with two empty lists whatever happened in between.
        ASSERT_EQ(Order(fast), Order(slow)) << (s.add ? "after adding " : "after removing ") << s.id;
    }
    EXPECT_EQ(fast.size(), slow.size());
}

// A removal fills the gap with the last entry, so in the second case 0 1 2 3 4 5 becomes 5 1 2 3
// 4, then 4 1 2 3, then 3 1 2 and finally 3 2. The fifth case removes 1 twice, and both lists must
// treat the absent item alike.
INSTANTIATE_TEST_SUITE_P(
    Removals, EnabledListOrder,
    ::testing::Values(Case{"LastThenFirst", {{false, 5}, {false, 0}}},
                      // 5 moves into 0's place; removing it next must find it there.
                      Case{"TheMovedOneNext", {{false, 0}, {false, 5}, {false, 4}, {false, 1}}},
                      Case{"EveryOneFromTheFront",
                           {{false, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}}},
                      Case{"BackAfterLeaving", {{false, 2}, {true, 2}, {false, 3}, {false, 2}, {true, 3}}},
                      Case{"OneNeverListedAgain", {{false, 1}, {false, 1}, {false, 4}}}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST(EnabledList, AnEntryWhoseTargetWasFreedIsSkippedAndItsNeighboursStillLeave) {
    EnabledList<Slotted> list;
    auto a = std::make_unique<Slotted>(1);
    auto b = std::make_unique<Slotted>(2);
    auto c = std::make_unique<Slotted>(3);
    list.Add(a.get());
    list.Add(b.get());
    list.Add(c.get());
    c.reset();  // freed without leaving: its entry reads empty
    EXPECT_EQ(Order(list), (std::vector<int>{1, 2}));
    list.Remove(a.get());  // the empty entry moves into a's place
    // b must still be found with an empty entry ahead of it.
    list.Remove(b.get());
    EXPECT_EQ(Order(list), std::vector<int>{});
    list.Add(a.get());
    EXPECT_EQ(Order(list), std::vector<int>{1});
}

// The world's renderers, switched on and off, moved and destroyed in a mixed order: the registry
// lists exactly those enabled, as the renderer and the batcher expect.
TEST(RenderRegistry, ListsExactlyTheEnabledRenderersThroughEveryChange) {
    World world;
    SceneObject& root = world.CreateObject("Blocks");
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 40; ++i)
        renderers.push_back(&world.CreateObject("Block", &root).AddComponent<MeshRenderer>());
    auto listed = [&] {
        // A multiset keeps repeats, so a renderer listed twice fails the comparison; a set would
        // hide it.
        std::multiset<const MeshRenderer*> out;
        RenderRegistry::Of(world).meshRenderers.ForEach([&](MeshRenderer& r) { out.insert(&r); });
        return out;
    };
    auto expected = [&] {
        std::multiset<const MeshRenderer*> out;
        for (MeshRenderer* r : renderers)
            if (r && r->isActiveAndEnabled()) out.insert(r);
        return out;
    };
    // The fixed seed replays the same changes on each run, so a failing round can be reproduced.
    // The first draw is 54236, and 54236 % 40 picks renderer 36.
    uint32_t x = 12345;
    auto next = [&x](uint32_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    for (int round = 0; round < 200; ++round) {
        const uint32_t i = next(static_cast<uint32_t>(renderers.size()));
        MeshRenderer* r = renderers[i];
        if (!r) continue;
        switch (next(4)) {
            case 0:
                r->SetEnabled(!r->enabled());
                break;
            case 1:
                r->sceneObject().SetActive(!r->sceneObject().activeSelf());
                break;
            case 2:
                r->sceneObject().SetParent(round % 2 ? nullptr : &root, false);
                break;
            default:
                if (round % 5 == 0) {
                    world.Destroy(&r->sceneObject());
                    // Cleared before the frame that carries out the destruction, so that
                    // expected() does not read a dead renderer.
                    renderers[i] = nullptr;
                    world.Frame(1.0 / 60.0);
                }
        }
        ASSERT_EQ(listed(), expected()) << "round " << round;
    }
    // Renderers still under the root must leave the list with it, while those moved out to no
    // parent stay if they are enabled.
    root.SetActive(false);
    EXPECT_EQ(listed(), expected());
    EXPECT_EQ(RenderRegistry::Of(world).meshRenderers.size(), expected().size());
}

}  // namespace
}  // namespace engine
