#pragma once
// Brings work from other threads back to the main thread: workers Post, the frame drains.
//
// Attach() registers a Background-phase hook, so posted tasks run once per frame on the main
// thread before components start and tick, like scene loads finishing.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {
class World;
}

namespace engine::services {

class MainThreadDispatcher {
public:
    // Safe from any thread. The task runs on the main thread at the next drain.
    void Post(std::function<void()> task);
    // Main thread only. Runs the tasks posted before the call, in posting order; tasks they post
    // wait for the next drain, so a task that re-posts itself cannot stall the frame.
    size_t Drain();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// A frame hook that lives as long as this object; it must not outlive its world (components
// holding one detach in OnDestroy, which the world calls before it goes). Move-only.
class FrameHookAttachment {
public:
    FrameHookAttachment() = default;
    FrameHookAttachment(World& world, int hookId) : world_(&world), hookId_(hookId) {}
    FrameHookAttachment(FrameHookAttachment&& o) noexcept;
    FrameHookAttachment& operator=(FrameHookAttachment&& o) noexcept;
    FrameHookAttachment(const FrameHookAttachment&) = delete;
    FrameHookAttachment& operator=(const FrameHookAttachment&) = delete;
    ~FrameHookAttachment() { Detach(); }

    void Detach();
    bool attached() const { return world_ != nullptr; }

private:
    World* world_ = nullptr;
    int hookId_ = 0;
};

// Drains `dispatcher` in the world's Background phase every frame, then runs `afterDrain` (if
// any) with the world's real time in seconds.
FrameHookAttachment AttachToFrame(World& world, std::shared_ptr<MainThreadDispatcher> dispatcher,
                                  std::function<void(double realSeconds)> afterDrain = {});

}  // namespace engine::services
