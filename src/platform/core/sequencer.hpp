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
        bool used = false;
    };

    bool Ready(const Slot& slot) const;
    void Step(uint32_t index);
    void Release(uint32_t index);

    const Time& time_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<uint32_t> free_;
    struct OrderEntry {
        uint32_t slot;
        uint32_t generation;
    };
    std::vector<OrderEntry> order_;  // start order; entries of released runs are skipped, then dropped
    size_t running_ = 0;
    bool orderDirty_ = false;
};

}  // namespace engine
