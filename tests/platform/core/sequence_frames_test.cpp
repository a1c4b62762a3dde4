#include "platform/core/sequence_frames.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/core/sequence.hpp"
#include "platform/core/world.hpp"

// Frames are recycled, so a frame handed out twice, or one still in use when it is given back,
// shows as a sequence whose locals change under it. Every sequence here keeps a pattern in a
// local array across its waits and checks it at the end; the sizes span several classes and
// the largest is beyond what is kept.

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Tally {
    int intact = 0;
    int damaged = 0;
};

template <size_t N>
engine::Sequence Holder(Tally* tally, uint8_t seed, int frames) {
    std::array<uint8_t, N> pattern;
    for (size_t i = 0; i < N; ++i) pattern[i] = static_cast<uint8_t>(seed + i * 7);
    for (int f = 0; f < frames; ++f) co_await engine::NextFrame{};
    bool ok = true;
    for (size_t i = 0; i < N; ++i) ok = ok && pattern[i] == static_cast<uint8_t>(seed + i * 7);
    ++(ok ? tally->intact : tally->damaged);
}

// A parent whose children of other sizes run nested, each for its own number of frames.
engine::Sequence Parent(Tally* tally, uint8_t seed, int frames) {
    std::array<uint8_t, 100> own;
    own.fill(seed);
    co_await Holder<40>(tally, static_cast<uint8_t>(seed + 1), frames);
    co_await Holder<700>(tally, static_cast<uint8_t>(seed + 2), frames % 3);
    co_await Holder<9000>(tally, static_cast<uint8_t>(seed + 3), 1);
    bool ok = true;
    for (uint8_t b : own) ok = ok && b == seed;
    ++(ok ? tally->intact : tally->damaged);
}

engine::Sequence OfSize(int which, Tally* tally, uint8_t seed, int frames) {
    switch (which % 4) {
        case 0:
            return Holder<8>(tally, seed, frames);
        case 1:
            return Holder<200>(tally, seed, frames);
        case 2:
            return Holder<3000>(tally, seed, frames);
        default:
            return Parent(tally, seed, frames);
    }
}

TEST(SequenceFrames, OverlappingSequencesOfManySizesKeepTheirOwnFrames) {
    Tally tally;
    int expected = 0;
    {
        engine::World world;
        std::vector<engine::Component*> owners;
        for (int i = 0; i < 4; ++i)
            owners.push_back(
                &world.CreateObject("owner" + std::to_string(i)).AddComponent<engine::Component>());
        // Sequences that are still running when their owner goes, nested ones included.
        engine::SceneObject& doomed = world.CreateObject("doomed");
        engine::Component& doomedOwner = doomed.AddComponent<engine::Component>();
        // Waves of starts whose ends interleave; every seventh is stopped at once.
        for (int frame = 0; frame < 90; ++frame) {
            for (int k = 0; k < 5; ++k) {
                const int n = frame * 5 + k;
                const int which = n % 4;
                engine::SequenceHandle h = owners[static_cast<size_t>(n) % owners.size()]->StartSequence(
                    OfSize(which, &tally, static_cast<uint8_t>(n), 1 + (n * 13) % 11));
                if (n % 7 == 0)
                    h.Stop();
                else
                    expected += which == 3 ? 4 : 1;
            }
            if (frame < 40) (void)doomedOwner.StartSequence(OfSize(frame, &tally, 0, 1000));
            if (frame == 50) world.Destroy(&doomed);
            world.Frame(kDt);
        }
        for (int frame = 0; frame < 40; ++frame) world.Frame(kDt);
    }
    EXPECT_EQ(tally.damaged, 0);
    EXPECT_EQ(tally.intact, expected) << "every sequence neither stopped nor destroyed ran to its end";
}

TEST(SequenceFrames, AFrameMayEndOnAnotherThreadThanTheOneThatMadeIt) {
    Tally tally;
    std::vector<engine::Sequence> made;
    std::thread maker([&] {
        for (int i = 0; i < 40; ++i) made.push_back(OfSize(i, &tally, static_cast<uint8_t>(i), 0));
        // A few made and ended here, so this thread's lists hold frames when it ends.
        for (int i = 0; i < 10; ++i) {
            engine::Sequence local = OfSize(i, &tally, 0, 0);
            local.Reset();
        }
    });
    maker.join();
    // Run them here, then end them here: their frames join this thread's lists.
    for (engine::Sequence& s : made) s.handle().resume();
    made.clear();

    std::vector<engine::Sequence> again;
    for (int i = 0; i < 40; ++i) again.push_back(OfSize(i, &tally, static_cast<uint8_t>(i + 1), 0));
    std::thread ender([&] {
        for (engine::Sequence& s : again) s.handle().resume();
        again.clear();
    });
    ender.join();
    EXPECT_EQ(tally.damaged, 0);
    EXPECT_GT(tally.intact, 0);
}

}  // namespace
