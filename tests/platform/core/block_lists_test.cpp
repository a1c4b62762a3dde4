#include "platform/core/block_lists.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Each test uses a set of parameters no other code uses, so its lists start empty and only the
// test touches them. A block on a list is not the heap's, so the heap cannot hand it out: a
// block that comes back is the one the lists kept.

namespace {

// Classes of 16, 32, 48 and 64 bytes; each list keeps at most 64 bytes (four 16-byte blocks,
// one 64-byte block).
using Small = engine::detail::BlockLists<16, 4, 64>;

struct SizePair {
    const char* name;
    size_t freed;
    size_t asked;
    bool sameClass;
};

class BlockListsClasses : public testing::TestWithParam<SizePair> {};

TEST_P(BlockListsClasses, AFreedBlockComesBackOnlyForASizeOfItsClass) {
    const SizePair& p = GetParam();
    void* block = Small::Allocate(p.freed);
    // The whole class is usable, whatever size was asked for.
    std::memset(block, 0xAB, Small::BlockSize(Small::ClassOf(p.freed)));
    Small::Free(block, p.freed);
    void* again = Small::Allocate(p.asked);
    EXPECT_EQ(again == block, p.sameClass);
    // Leave the lists empty for the next case.
    ::operator delete(again);
    if (!p.sameClass) ::operator delete(Small::Allocate(p.freed));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockListsClasses,
                         testing::Values(SizePair{"OneAndSixteen", 1, 16, true},
                                         SizePair{"SixteenAndSeventeen", 16, 17, false},
                                         SizePair{"ThirtyThreeAndFortyEight", 33, 48, true},
                                         SizePair{"FortyEightAndFortyNine", 48, 49, false},
                                         SizePair{"SixtyFourAndEight", 64, 8, false}),
                         [](const testing::TestParamInfo<SizePair>& c) { return std::string(c.param.name); });

TEST(BlockLists, AFullListHandsFurtherBlocksBackToTheHeap) {
    ASSERT_EQ(Small::MaxFree(0), 4u);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(Small::Allocate(16));
    for (void* b : blocks) Small::Free(b, 16);
    // The first four were kept and the last went to the heap: the kept ones come back,
    // newest first.
    for (int i = 3; i >= 0; --i) EXPECT_EQ(Small::Allocate(16), blocks[static_cast<size_t>(i)]);
    for (int i = 0; i < 4; ++i) ::operator delete(blocks[static_cast<size_t>(i)]);
}

TEST(BlockLists, ABlockFreedOnAnotherThreadJoinsThatThreadsLists) {
    using Shared = engine::detail::BlockLists<16, 2, 256>;
    void* made = Shared::Allocate(24);
    void* takenThere = nullptr;
    std::thread other([&] {
        Shared::Free(made, 24);
        takenThere = Shared::Allocate(32);
        Shared::Free(takenThere, 32);  // returned to the heap when this thread ends
    });
    other.join();
    EXPECT_EQ(takenThere, made);
}

}  // namespace
