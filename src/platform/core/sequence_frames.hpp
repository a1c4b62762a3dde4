#pragma once
// Memory for the coroutine frames of sequences.
//
// Games start a short sequence for nearly every job (a block to carry, a walk, a wait), so
// frames come and go all the time, in sizes fixed per coroutine. They are kept on free lists
// by size class, one set of lists per thread: once a game has warmed up, starting a sequence
// reuses the frame of one that ended and allocates nothing.
//
// Safe in any order of creation and destruction (nested sequences, a parent destroyed before
// its child), and across threads: every pooled block is a heap block of its own, so a frame
// freed on another thread than the one that made it simply joins that thread's lists. A
// thread's lists are returned to the heap when the thread ends; frames freed after that (by
// objects destroyed later in the program's exit) go straight to the heap.

#include <cstddef>

namespace engine::detail {

void* AllocateSequenceFrame(std::size_t size);
// `size` is the one given to AllocateSequenceFrame for this frame.
void FreeSequenceFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
