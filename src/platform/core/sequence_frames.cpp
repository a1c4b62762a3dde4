#include "platform/core/sequence_frames.hpp"

#include "platform/core/block_lists.hpp"

namespace engine::detail {

namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames (rare: a coroutine with big local
// arrays) come from the heap every time. A burst of many sequences at once (a big crew
// spawning) keeps at most half a MiB of each class for later.
using FrameLists = BlockLists<64, 64, 512 * 1024>;
}  // namespace

void* AllocateSequenceFrame(std::size_t size) {
    return FrameLists::Allocate(size);
}

void FreeSequenceFrame(void* frame, std::size_t size) noexcept {
    FrameLists::Free(frame, size);
}

}  // namespace engine::detail
