#pragma once
// Per-thread free lists of heap blocks by size class, for memory that comes and goes in bursts
// of a few fixed sizes (the frames of sequences, scene objects and their components).
//
// A block of a class is always the whole class, `(class + 1) * Grain` bytes, and a heap block
// of its own: freeing it on another thread than the one that made it simply puts it on that
// thread's lists, and a list that is full hands it back to the heap. A thread's lists are
// returned to the heap when the thread ends; blocks freed after that (by objects destroyed
// later in the program's exit) go straight to the heap. Blocks larger than the largest class
// come from the heap every time.
//
// Each set of parameters has lists of its own. The caller frees a block with the size it asked
// for (a sized operator delete does).

#include <cstddef>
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

// `Grain` bytes per class step, `Classes` classes; each list keeps at most `MaxFreeBytes` of
// free blocks (at least one), so a burst does not pin its memory for ever.
template <std::size_t Grain, std::size_t Classes, std::size_t MaxFreeBytes>
class BlockLists {
public:
    static constexpr std::size_t kLargest = Grain * Classes;

    static void* Allocate(std::size_t size) {
        if (size == 0 || size > kLargest) return ::operator new(size ? size : 1);
        const std::size_t c = ClassOf(size);
        if (tGone) return ::operator new(BlockSize(c));
        Lists& lists = tLists;
        if (FreeBlock* block = lists.heads[c]) {
            RAMBLEWICK_UNPOISON(block, BlockSize(c));
            lists.heads[c] = block->next;
            --lists.counts[c];
            return block;
        }
        return ::operator new(BlockSize(c));
    }

    // `size` is the one given to Allocate for this block.
    static void Free(void* block, std::size_t size) noexcept {
        if (!block) return;
        if (size == 0 || size > kLargest || tGone) {
            ::operator delete(block);
            return;
        }
        const std::size_t c = ClassOf(size);
        Lists& lists = tLists;
        if (lists.counts[c] >= MaxFree(c)) {
            ::operator delete(block);
            return;
        }
        FreeBlock* free = static_cast<FreeBlock*>(block);
        free->next = lists.heads[c];
        lists.heads[c] = free;
        ++lists.counts[c];
        // A block used after it was freed is then still reported, though its memory stays
        // ours; only the list link stays readable.
        RAMBLEWICK_POISON(reinterpret_cast<char*>(free) + sizeof(FreeBlock),
                          BlockSize(c) - sizeof(FreeBlock));
    }

    // How many free blocks of `size`'s class this thread's lists keep at most.
    static constexpr std::size_t MaxFree(std::size_t c) {
        return MaxFreeBytes / BlockSize(c) > 0 ? MaxFreeBytes / BlockSize(c) : 1;
    }
    static constexpr std::size_t ClassOf(std::size_t size) { return (size - 1) / Grain; }
    static constexpr std::size_t BlockSize(std::size_t c) { return (c + 1) * Grain; }

private:
    static_assert(Grain >= sizeof(void*) && Grain % alignof(std::max_align_t) == 0,
                  "a block holds a list link and is aligned as the heap's blocks are");

    struct FreeBlock {
        FreeBlock* next;
    };

    struct Lists {
        FreeBlock* heads[Classes] = {};
        std::size_t counts[Classes] = {};
        ~Lists() {
            for (std::size_t c = 0; c < Classes; ++c) {
                while (FreeBlock* block = heads[c]) {
                    RAMBLEWICK_UNPOISON(block, BlockSize(c));
                    heads[c] = block->next;
                    ::operator delete(block);
                }
                counts[c] = 0;
            }
            tGone = true;
        }
    };

    // Trivially destructible, so it can still be read while the thread's other objects are
    // being destroyed; set once the lists below are gone.
    static inline thread_local bool tGone = false;
    static inline thread_local Lists tLists;
};

}  // namespace engine::detail

#undef RAMBLEWICK_POISON
#undef RAMBLEWICK_UNPOISON
