#include "platform/core/sequence_frames.hpp"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RAMBLEWICK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RAMBLEWICK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RAMBLEWICK_POISON(p, n) ((void)(p), (void)(n))
#define RAMBLEWICK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames (rare: a coroutine with big local
// arrays) come from the heap every time.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kLargest = kGrain * kClasses;
// A burst of many sequences at once (a big crew spawning) should not pin its memory for ever.
constexpr uint32_t kMaxFreePerClass = 512;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* heads[kClasses] = {};
    uint32_t counts[kClasses] = {};
    ~Pool();
};

// Trivially destructible, so it can still be read while the thread's other objects are being
// destroyed; set once the lists below are gone.
thread_local bool tPoolGone = false;
thread_local Pool tPool;

Pool::~Pool() {
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (FreeBlock* block = heads[c]) {
            RAMBLEWICK_UNPOISON(block, (c + 1) * kGrain);
            heads[c] = block->next;
            ::operator delete(block);
        }
        counts[c] = 0;
    }
    tPoolGone = true;
}

// The class of a frame of `size` bytes (size > 0), its blocks being (class + 1) * kGrain.
std::size_t ClassOf(std::size_t size) {
    return (size - 1) / kGrain;
}

}  // namespace

void* AllocateSequenceFrame(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size ? size : 1);
    const std::size_t c = ClassOf(size);
    // Always the whole class: the frame may end on a thread whose lists keep it.
    if (tPoolGone) return ::operator new((c + 1) * kGrain);
    Pool& pool = tPool;
    if (FreeBlock* block = pool.heads[c]) {
        RAMBLEWICK_UNPOISON(block, (c + 1) * kGrain);
        pool.heads[c] = block->next;
        --pool.counts[c];
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

void FreeSequenceFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest || tPoolGone) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(size);
    Pool& pool = tPool;
    if (pool.counts[c] >= kMaxFreePerClass) {
        ::operator delete(frame);
        return;
    }
    FreeBlock* block = static_cast<FreeBlock*>(frame);
    block->next = pool.heads[c];
    pool.heads[c] = block;
    ++pool.counts[c];
    // A frame used after it was freed is then still reported, though its memory stays ours;
    // only the list link stays readable.
    RAMBLEWICK_POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock),
                      (c + 1) * kGrain - sizeof(FreeBlock));
}

}  // namespace engine::detail
