#include "platform/core/sequencer.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"

namespace engine {

void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error("sequence stopped by an exception: {}", e.what());
    } catch (...) {
        log::Error("sequence stopped by an unknown exception");
    }
    if (state) state->stopRequested = true;
}

namespace detail {
double GameTimeNow(const SequenceState* s) {
    return s && s->sequencer ? s->sequencer->time().time : 0.0;
}
double RealTimeNow(const SequenceState* s) {
    return s && s->sequencer ? s->sequencer->time().unscaledTime : 0.0;
}
}  // namespace detail

bool SequenceHandle::IsRunning() const {
    Sequencer* s = live();
    return s && s->IsRunning(*this);
}

void SequenceHandle::Stop() {
    if (Sequencer* s = live()) s->Stop(*this);
}

Sequencer::~Sequencer() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]->used) Release(i);
}

SequenceHandle Sequencer::Start(Sequence sequence, Component* owner) {
    if (!sequence.valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Slot>());
    }
    Slot& slot = *slots_[index];
    slot.root = std::move(sequence);
    slot.state = SequenceState{};
    slot.state.sequencer = this;
    slot.state.current = slot.root.handle();
    slot.root.handle().promise().state = &slot.state;
    slot.owner = owner;
    slot.used = true;
    const uint32_t generation = slot.generation;
    order_.push_back({index, generation});
    ++running_;
    if (owner) owner->AdoptSequence(index);

    Step(index);
    if (!slot.used || slot.generation != generation) return {};
    return SequenceHandle(this, lifeToken(), index, generation);
}

bool Sequencer::IsRunning(const SequenceHandle& h) const {
    if (h.sequencer_ != this || h.slot_ >= slots_.size()) return false;
    const Slot& slot = *slots_[h.slot_];
    return slot.used && slot.generation == h.generation_ && !slot.state.stopRequested;
}

void Sequencer::Stop(const SequenceHandle& h) {
    if (!IsRunning(h)) return;
    StopSlot(h.slot_);
}

void Sequencer::StopSlot(uint32_t index) {
    if (index >= slots_.size() || !slots_[index]->used) return;
    Slot& slot = *slots_[index];
    if (slot.state.resuming) {
        // The sequence is running right now (it stopped itself, or something it called did):
        // destroying its frame here would pull the stack out from under it.
        slot.state.stopRequested = true;
        return;
    }
    Release(index);
}

bool Sequencer::Ready(const Slot& slot) const {
    const SequenceState& s = slot.state;
    if (s.lastStepFrame == time_.frameCount) return false;
    switch (s.wait.kind) {
        case SequenceWait::Kind::NextFrame:
            return true;
        case SequenceWait::Kind::GameTime:
            return time_.time >= s.wait.target;
        case SequenceWait::Kind::RealTime:
            return time_.unscaledTime >= s.wait.target;
        case SequenceWait::Kind::Until:
            return s.wait.condition && (*s.wait.condition)();
        case SequenceWait::Kind::While:
            return !s.wait.condition || !(*s.wait.condition)();
    }
    return true;
}

void Sequencer::Step(uint32_t index) {
    Slot& slot = *slots_[index];
    SequenceState& s = slot.state;
    s.resuming = true;
    s.lastStepFrame = time_.frameCount;
    s.current.resume();
    s.resuming = false;
    if (s.finished || s.stopRequested) Release(index);
}

void Sequencer::Release(uint32_t index) {
    Slot& slot = *slots_[index];
    if (!slot.used) return;
    slot.used = false;
    ++slot.generation;
    Component* owner = std::exchange(slot.owner, nullptr);
    --running_;
    orderDirty_ = true;
    free_.push_back(index);
    if (owner) owner->ForgetSequence(index);
    // Destroying the frames may run destructors that start or stop other sequences; the slot is
    // already free, so that is safe. Move the root out first so a reused slot is not clobbered.
    Sequence dead = std::move(slot.root);
    dead.Reset();
}

void Sequencer::ResumeAll() {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderEntry entry = order_[i];
        Slot& slot = *slots_[entry.slot];
        if (!slot.used || slot.generation != entry.generation || slot.state.stopRequested) continue;
        if (Ready(slot)) Step(entry.slot);
    }
    if (orderDirty_) {
        std::erase_if(order_, [this](const OrderEntry& e) {
            const Slot& slot = *slots_[e.slot];
            return !slot.used || slot.generation != e.generation;
        });
        orderDirty_ = false;
    }
}

}  // namespace engine
