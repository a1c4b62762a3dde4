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
    slot.order = nextOrder_++;
    const uint32_t generation = slot.generation;
    ++running_;
    if (owner) owner->AdoptSequence(index);

    Step(index);
    if (!slot.used || slot.generation != generation) return {};
    // One started while the frame's sequences resume waits for the next frame, after them.
    Queue({index, generation, slot.order}, resumingAll_ ? startedDuringResume_ : waiting_);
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

// Inline: ResumeAll asks it of every waiting sequence every frame.
inline bool Sequencer::Ready(const Slot& slot) const {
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

inline void Sequencer::Step(uint32_t index) {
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
    free_.push_back(index);
    if (owner) owner->ForgetSequence(index);
    // Destroying the frames may run destructors that start or stop other sequences; the slot is
    // already free, so that is safe. Move the root out first so a reused slot is not clobbered.
    Sequence dead = std::move(slot.root);
    dead.Reset();
}

bool Sequencer::Live(const Entry& e) const {
    return slots_[e.slot]->Holds(e.generation);
}

bool Sequencer::QueueTimer(const Entry& entry, const SequenceWait& wait) {
    auto later = [](const Timer& a, const Timer& b) { return a.target > b.target; };
    switch (wait.kind) {
        case SequenceWait::Kind::GameTime:
            gameTimers_.push_back({wait.target, entry});
            std::push_heap(gameTimers_.begin(), gameTimers_.end(), later);
            return true;
        case SequenceWait::Kind::RealTime:
            realTimers_.push_back({wait.target, entry});
            std::push_heap(realTimers_.begin(), realTimers_.end(), later);
            return true;
        default:
            return false;
    }
}

void Sequencer::Queue(const Entry& entry, std::vector<Entry>& list) {
    if (QueueTimer(entry, slots_[entry.slot]->state.wait)) return;
    // Kept in start order. Nearly always at the end: a sequence started from another's first
    // steps is queued before the one that started it, just ahead of it.
    auto at = list.end();
    while (at != list.begin() && (at - 1)->order > entry.order) --at;
    list.insert(at, entry);
}

void Sequencer::TakeDue(std::vector<Timer>& timers, double now) {
    auto later = [](const Timer& a, const Timer& b) { return a.target > b.target; };
    while (!timers.empty() && timers.front().target <= now) {
        std::pop_heap(timers.begin(), timers.end(), later);
        due_.push_back(timers.back().entry);
        timers.pop_back();
    }
}

void Sequencer::DropStaleTimers(std::vector<Timer>& timers) {
    // Stopped sequences leave their timers behind until they are due; a queue that holds many
    // more timers than there are sequences is rebuilt without them.
    if (timers.size() <= 2 * running_ + 64) return;
    std::erase_if(timers, [this](const Timer& t) { return !Live(t.entry); });
    std::make_heap(timers.begin(), timers.end(),
                   [](const Timer& a, const Timer& b) { return a.target > b.target; });
}

void Sequencer::ResumeAll() {
    resumingAll_ = true;
    walk_.swap(waiting_);
    waiting_.clear();
    due_.clear();
    TakeDue(gameTimers_, time_.time);
    TakeDue(realTimers_, time_.unscaledTime);
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The waiting ones and the due ones together, in start order: as if every sequence were
    // looked at in turn. Nothing adds to either list meanwhile (a sequence started now goes to
    // startedDuringResume_, a timer to its heap), so they are read in place.
    const Entry* w = walk_.data();
    const Entry* const wEnd = w + walk_.size();
    const Entry* d = due_.data();
    const Entry* const dEnd = d + due_.size();
    for (;;) {
        const Entry* next;
        if (d != dEnd && (w == wEnd || d->order < w->order))
            next = d++;
        else if (w != wEnd)
            next = w++;
        else
            break;
        const Entry entry = *next;
        Slot& slot = *slots_[entry.slot];
        if (!slot.Holds(entry.generation)) continue;
        if (Ready(slot)) {
            Step(entry.slot);
            if (!slot.Holds(entry.generation)) continue;
        }
        Requeue(entry, slot.state.wait);
    }
    walk_.clear();
    resumingAll_ = false;
    waiting_.insert(waiting_.end(), startedDuringResume_.begin(), startedDuringResume_.end());
    startedDuringResume_.clear();
    DropStaleTimers(gameTimers_);
    DropStaleTimers(realTimers_);
}

}  // namespace engine
