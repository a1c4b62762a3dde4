/*
 * Carries tasks from posting threads to the thread that drains, and ties that drain to a world's
 * frame. Post and Drain share a mutex-guarded queue. AttachToFrame registers the hook that calls
 * Drain and returns the handle whose Detach removes it.
 */
#include "platform/services/main_thread_dispatcher.hpp"

#include <utility>

#include "platform/core/world.hpp"

namespace engine::services {

void MainThreadDispatcher::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadDispatcher::Drain() {
    std::unique_lock lock(mutex_);
    // Most frames nothing was posted: a deque allocates even empty, so make none then.
    if (tasks_.empty()) return 0;
    std::deque<std::function<void()>> batch;
    // Taking the whole queue lets the tasks run unlocked: one that calls Post neither deadlocks
    // nor joins this batch.
    batch.swap(tasks_);
    lock.unlock();
    for (auto& task : batch) task();
    return batch.size();
}

size_t MainThreadDispatcher::pendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

// The source is left without a world, so its destructor does not remove the hook now owned here.
FrameHookAttachment::FrameHookAttachment(FrameHookAttachment&& o) noexcept
    : world_(std::exchange(o.world_, nullptr)), hookId_(o.hookId_) {}

FrameHookAttachment& FrameHookAttachment::operator=(FrameHookAttachment&& o) noexcept {
    // Without this test, self-assignment would detach the live hook.
    if (this != &o) {
        Detach();
        world_ = std::exchange(o.world_, nullptr);
        hookId_ = o.hookId_;
    }
    return *this;
}

void FrameHookAttachment::Detach() {
    if (world_) world_->RemoveFrameHook(hookId_);
    world_ = nullptr;
}

FrameHookAttachment AttachToFrame(World& world, std::shared_ptr<MainThreadDispatcher> dispatcher,
                                  std::function<void(double)> afterDrain) {
    const int id = world.AddFrameHook(FramePhase::Background, [dispatcher = std::move(dispatcher),
                                                               afterDrain = std::move(afterDrain)](World& w) {
        dispatcher->Drain();
        if (afterDrain) afterDrain(w.time().unscaledTime);
    });
    return FrameHookAttachment(world, id);
}

}  // namespace engine::services
