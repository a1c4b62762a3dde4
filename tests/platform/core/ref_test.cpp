/*
 * Checks engine::Ref and the memory of components and scene objects when that memory is handed out
 * again. The reuse tests destroy an object, make another at the same address, and require that a
 * Ref to the first does not come alive again. The others cover alignment and objects that are made
 * on one thread and destroyed on another.
 */
#include "platform/core/ref.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;

// A component type of its own, so no other object of its size is made between the steps.
struct Marker : engine::Component {
    uint64_t payload[5] = {1, 2, 3, 4, 5};
};

TEST(ObjectMemory, ARefToADestroyedComponentStaysEmptyWhenANewOneTakesItsMemory) {
    auto first = std::make_unique<Marker>();
    // Kept for comparing addresses after the object is gone; it must not be dereferenced then.
    const Marker* firstAddress = first.get();
    engine::Ref<Marker> old(first.get());
    first.reset();
    auto second = std::make_unique<Marker>();
    // Without reuse the checks below would prove nothing, so the test ends here if the addresses
    // differ.
    ASSERT_EQ(second.get(), firstAddress) << "the memory of the first is reused";
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    engine::Ref<Marker> now(second.get());
    EXPECT_EQ(now.get(), second.get());
    EXPECT_EQ(second->payload[4], 5u) << "the new one is built in full";
}

TEST(ObjectMemory, ARefToADestroyedSceneObjectStaysEmptyWhenANewOneTakesItsMemory) {
    engine::World world;
    engine::SceneObject& first = world.CreateObject("first");
    first.AddComponent<Marker>();
    const engine::SceneObject* firstAddress = &first;
    engine::Ref<engine::SceneObject> old(&first);
    world.Destroy(&first);
    // The frame carries out the destruction, so it has to run before the second object is created.
    world.Frame(kDt);
    engine::SceneObject& second = world.CreateObject("second");
    ASSERT_EQ(&second, firstAddress) << "the memory of the first is reused";
    EXPECT_FALSE(old);
    EXPECT_EQ(world.Find("second"), &second);
    EXPECT_EQ(world.Find("first"), nullptr);
}

template <size_t Align>
struct alignas(Align) Wide : engine::Component {
    char bytes[Align] = {};
};

TEST(ObjectMemory, ComponentsAlignedBeyondTheHeapsBlocksGetTheirAlignment) {
    // The three stay alive together within a round, so their blocks cannot share memory.
    for (int i = 0; i < 8; ++i) {
        auto a = std::make_unique<Wide<32>>();
        auto b = std::make_unique<Wide<64>>();
        auto c = std::make_unique<Wide<128>>();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a.get()) % 32, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.get()) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.get()) % 128, 0u);
    }
}

TEST(ObjectMemory, AComponentMadeOnOneThreadMayBeDestroyedOnAnother) {
    std::unique_ptr<Marker> made;
    engine::Ref<Marker> ref;
    std::thread maker([&] {
        made = std::make_unique<Marker>();
        ref.Reset(made.get());
    });
    // After the join this thread may read made and ref without a data race.
    maker.join();
    EXPECT_TRUE(ref);
    const Marker* address = made.get();
    made.reset();
    EXPECT_FALSE(ref);
    // Its memory joined this thread's lists: the next one made here takes it.
    auto next = std::make_unique<Marker>();
    EXPECT_EQ(next.get(), address);
    EXPECT_FALSE(ref);
}

}  // namespace
