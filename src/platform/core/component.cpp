/*
 * Ties a component's enabled flag and its sequences to the state of its scene object, and hands
 * the actual work to the world. A change of the flag is passed on only while the object is active
 * in the hierarchy. Sequences run in the world's sequencer; the component keeps just their slot
 * numbers, so that it can stop them together.
 */
#include "platform/core/component.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace {
const std::string kUnnamed = "Component";
}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

const std::string& Component::typeName() const {
    return typeName_ ? *typeName_ : kUnnamed;
}

// The flag changes before the world is told, so isActiveAndEnabled already gives the new answer
// during that call.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        owner_->world().EnableComponent(*this);
    else if (enabledInHierarchy_)
        owner_->world().DisableComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        log::Error("cannot start a sequence on {} of '{}': the object is inactive", typeName(),
                   owner_ ? owner_->name() : std::string("?"));
        return {};
    }
    return owner_->world().sequencer().Start(std::move(sequence), this);
}

void Component::StopSequence(SequenceHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopAllSequences() {
    if (sequenceSlots_.empty() || !owner_) return;
    Sequencer& s = owner_->world().sequencer();
    // Stopping removes the slot from the list (ForgetSequence), so take a copy first.
    const std::vector<uint32_t> slots = sequenceSlots_;
    for (uint32_t slot : slots) s.StopSlot(slot);
}

void Component::ForgetSequence(uint32_t slot) {
    auto it = std::find(sequenceSlots_.begin(), sequenceSlots_.end(), slot);
    // The last slot fills the gap, so order is not kept: forgetting 4 in {4, 7, 9} leaves {9, 7}.
    // An unknown slot changes nothing.
    if (it != sequenceSlots_.end()) {
        *it = sequenceSlots_.back();
        sequenceSlots_.pop_back();
    }
}

}  // namespace engine
