#pragma once
// Runs at most one timed sequence at a time on behalf of a component: starting a new one
// stops the one before. Popups and widgets hold one as a member.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

class SingleSequenceRunner {
public:
    SingleSequenceRunner() = default;
    explicit SingleSequenceRunner(engine::Component& owner) : owner_(&owner) {}
    ~SingleSequenceRunner() { Stop(); }
    SingleSequenceRunner(const SingleSequenceRunner&) = delete;
    SingleSequenceRunner& operator=(const SingleSequenceRunner&) = delete;

    void Bind(engine::Component& owner) { owner_.Reset(&owner); }

    // Starts `sequence` (its first steps run now), then stops the one running before.
    void Run(engine::Sequence sequence);
    void Stop();
    // True while a sequence started here has neither finished nor been stopped; false as soon
    // as a sequence ends, even one that ends in its very first step.
    bool IsPlaying() const { return handle_.IsRunning(); }

private:
    void SetHandle(engine::SequenceHandle handle);

    engine::Ref<engine::Component> owner_;
    engine::SequenceHandle handle_;
};
