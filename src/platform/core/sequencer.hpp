#pragma once
// Owns every running sequence of a World and resumes them once per frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/time.hpp"

namespace engine {

class Sequencer : public Object {
public:
    explicit Sequencer(const Time& time) : time_(time) {}
    ~Sequencer() override;

    // Runs `sequence` up to its first wait, then keeps it for later frames. `owner` (may be null)
    // is told when the sequence ends, so it can forget it. Returns an empty handle when the
    // sequence finished inside its first steps.
    SequenceHandle Start(Sequence sequence, Component* owner);

    bool IsRunning(const SequenceHandle& h) const;
    // Stops the sequence; a sequence stopping itself ends at its next wait.
    void Stop(const SequenceHandle& h);

    // The frame's sequence phase: resumes every sequence whose wait is over, in start order.
    // Sequences started during this phase wait for the next frame.
    void ResumeAll();

    size_t runningCount() const { return running_; }
    const Time& time() const { return time_; }

    // The owner component of a slot; used by Component to stop all of its sequences.
    void StopSlot(uint32_t slot);

private:
    struct Slot {
        SequenceState state;
        Sequence root;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint64_t order = 0;  // when it started: the order sequences resume in within a frame
        bool used = false;
        // Still runs the sequence an entry of `generation` was queued for.
        bool Holds(uint32_t g) const { return used && generation == g && !state.stopRequested; }
    };
    // A sequence in one of the queues below; stale once its slot's generation moved on.
    struct Entry {
        uint32_t slot;
        uint32_t generation;
        uint64_t order;
    };
    // A sequence waiting for a clock to reach `target`.
    struct Timer {
        double target;
        Entry entry;
    };

    bool Ready(const Slot& slot) const;
    void Step(uint32_t index);
    void Release(uint32_t index);
    // Puts a running sequence where its wait says: on a clock's timer queue, or else in `list`.
    void Queue(const Entry& entry, std::vector<Entry>& list);
    // Puts it on its clock's timer queue when it waits for a time; false for other waits.
    bool QueueTimer(const Entry& entry, const SequenceWait& wait);
    // Queue for ResumeAll, which meets the sequences in start order: one that waits for a frame
    // or a condition goes at the end of waiting_, where Queue would put it too.
    void Requeue(const Entry& entry, const SequenceWait& wait) {
        if (wait.kind == SequenceWait::Kind::NextFrame || !QueueTimer(entry, wait)) waiting_.push_back(entry);
    }
    // Moves the timers whose target `now` has reached from `timers` to due_.
    void TakeDue(std::vector<Timer>& timers, double now);
    void DropStaleTimers(std::vector<Timer>& timers);
    bool Live(const Entry& e) const;

    const Time& time_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<uint32_t> free_;
    // Sequences waiting for the next frame or a condition, in start order: looked at every frame.
    std::vector<Entry> waiting_;
    // Sequences waiting for game or real time, soonest first (heaps): looked at only once due,
    // then resumed in start order among the frame's others.
    std::vector<Timer> gameTimers_, realTimers_;
    // ResumeAll's working lists, kept for their room.
    std::vector<Entry> walk_, due_, startedDuringResume_;
    uint64_t nextOrder_ = 0;
    size_t running_ = 0;
    bool resumingAll_ = false;
};

}  // namespace engine
