#pragma once
// Timed sequences: C++20 coroutines resumed once per frame by the Sequencer.
//
//   engine::Sequence Blink(Light& l) {
//       for (;;) { l.Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   handle = component.StartSequence(Blink(light));
//
// A started sequence runs its first steps at once, inside StartSequence, up to its first wait.
// Afterwards the Sequencer resumes it once per frame, after the frame ticks and before the late
// ticks, whenever what it waits for is satisfied. `co_await` on another Sequence runs it nested:
// its first steps run at once and the parent continues as soon as it ends; stopping the parent
// stops the nested one with it. A coroutine lambda must not capture: its captures die with the
// lambda object, before the sequence has run; pass what it needs as parameters instead. The coroutine frame
// is taken once, when the sequence is created (from a pool of ended sequences' frames, see
// sequence_frames.hpp); resuming allocates nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/ref.hpp"
#include "platform/core/sequence_frames.hpp"

namespace engine {

class Sequencer;
class Component;

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind : uint8_t { NextFrame, GameTime, RealTime, Until, While };
    Kind kind = Kind::NextFrame;
    double target = 0.0;                               // GameTime / RealTime: resume at or after this
    const std::function<bool()>* condition = nullptr;  // Until / While: owned by the awaiting frame
};

// Shared by every coroutine of one started sequence (the root and its nested ones).
struct SequenceState {
    std::coroutine_handle<> current;  // innermost coroutine, the one to resume
    SequenceWait wait;
    bool finished = false;
    bool resuming = false;
    bool stopRequested = false;
    int64_t lastStepFrame = -1;
    Sequencer* sequencer = nullptr;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> continuation;

        // Frames are recycled (sequence_frames.hpp): starting a job allocates nothing.
        static void* operator new(std::size_t size) { return detail::AllocateSequenceFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeSequenceFrame(frame, size);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                // A failed nested sequence ends the whole sequence instead of resuming its parent.
                if (p.continuation && !(p.state && p.state->stopRequested)) {
                    if (p.state) p.state->current = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Awaiting a Sequence runs it nested inside the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            promise_type& cp = child.promise();
            cp.state = parent.promise().state;
            cp.continuation = parent;
            if (cp.state) cp.state->current = child;
            return child;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
    NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    Handle handle_;
};

namespace detail {
template <class P>
void Suspend(std::coroutine_handle<P> h, const SequenceWait& wait) {
    SequenceState* s = h.promise().state;
    if (!s) return;
    s->current = h;
    s->wait = wait;
}
double GameTimeNow(const SequenceState* s);
double RealTimeNow(const SequenceState* s);
}  // namespace detail

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Suspend(h, {SequenceWait::Kind::NextFrame});
    }
    void await_resume() const noexcept {}
};

// Resume once `seconds` of game time (scaled) have passed; never under time scale 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        const SequenceState* s = h.promise().state;
        detail::Suspend(h, {SequenceWait::Kind::GameTime, detail::GameTimeNow(s) + seconds});
    }
    void await_resume() const noexcept {}
};

// Resume once `seconds` of real (unscaled) time have passed.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        const SequenceState* s = h.promise().state;
        detail::Suspend(h, {SequenceWait::Kind::RealTime, detail::RealTimeNow(s) + seconds});
    }
    void await_resume() const noexcept {}
};

// g++ 12 destroys some temporaries of a co_await expression twice: aggregates and lambda
// closures. So awaitables that own something have constructors (no aggregates), and the
// condition waits take their predicate only as a named object; a lambda written inside the
// co_await does not compile:
//     auto loaded = [op] { return op->isDone(); };
//     co_await engine::WaitUntil{loaded};

// Resume in the first frame (from the next one on) in which `condition` is true.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F& predicate) : condition(predicate) {}
    template <class F>
    WaitUntil(F&&) = delete;  // see above: bind the predicate to a local first
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Suspend(h, {SequenceWait::Kind::Until, 0.0, &condition});
    }
    void await_resume() const noexcept {}
};

// Resume in the first frame (from the next one on) in which `condition` is false.
struct WaitWhile {
    template <class F>
    explicit WaitWhile(F& predicate) : condition(predicate) {}
    template <class F>
    WaitWhile(F&&) = delete;  // see WaitUntil
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Suspend(h, {SequenceWait::Kind::While, 0.0, &condition});
    }
    void await_resume() const noexcept {}
};

// A weak handle to a started sequence; reads as not running once it ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(Sequencer* sequencer, std::shared_ptr<const LifeToken> token, uint32_t slot,
                   uint32_t generation)
        : sequencer_(sequencer), token_(std::move(token)), slot_(slot), generation_(generation) {}

    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const SequenceHandle& o) const {
        return sequencer_ == o.sequencer_ && slot_ == o.slot_ && generation_ == o.generation_;
    }

private:
    friend class Sequencer;
    Sequencer* live() const { return (token_ && token_->alive) ? sequencer_ : nullptr; }
    Sequencer* sequencer_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
