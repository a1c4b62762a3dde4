#pragma once
// Memory for the coroutine frames of sequences.
//
// Games start a short sequence for nearly every job (a block to carry, a walk, a wait), so
// frames come and go all the time, in sizes fixed per coroutine. They are kept on per-thread
// free lists by size class (block_lists.hpp): once a game has warmed up, starting a sequence
// reuses the frame of one that ended and allocates nothing. Safe in any order of creation and
// destruction (nested sequences, a parent destroyed before its child), and across threads.

#include <cstddef>

namespace engine::detail {

void* AllocateSequenceFrame(std::size_t size);
// `size` is the one given to AllocateSequenceFrame for this frame.
void FreeSequenceFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
