#include "game/single_sequence_runner.hpp"

#include "platform/core/log.hpp"

namespace {
// Advances the wrapped sequence one step per resume and passes on what each step waits for;
// the nested await does exactly that.
engine::Sequence Wrap(engine::Sequence inner) {
    co_await inner;
}
}  // namespace

void SingleSequenceRunner::Run(engine::Sequence sequence) {
    engine::Component* owner = owner_.get();
    if (!owner) {
        engine::log::Error("SingleSequenceRunner has no owner component; the sequence does not run");
        return;
    }
    SetHandle(owner->StartSequence(Wrap(std::move(sequence))));
}

void SingleSequenceRunner::Stop() {
    SetHandle({});
}

void SingleSequenceRunner::SetHandle(engine::SequenceHandle handle) {
    // The setter stops whatever ran before, then keeps the new handle.
    if (handle_.IsRunning() && !(handle_ == handle)) handle_.Stop();
    handle_ = handle;
}
