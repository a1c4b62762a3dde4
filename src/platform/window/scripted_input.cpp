/*
 * Stores input actions by frame number and plays them from a world frame hook, discarding each
 * frame's list once it has run.
 */
#include "platform/window/scripted_input.hpp"

#include "platform/core/world.hpp"

namespace engine {

ScriptedInput::ScriptedInput(World& world) : world_(world) {
    hookId_ = world_.AddFrameHook(FramePhase::Input, [this](World& w) {
        w.input().BeginFrame();
        auto it = actions_.find(w.time().frameCount);
        if (it == actions_.end()) return;
        for (Action& a : it->second) a(w.input());
        actions_.erase(it);
    });
}

ScriptedInput::~ScriptedInput() {
    // The hook captures this object, so it must not outlive it.
    world_.RemoveFrameHook(hookId_);
}

void ScriptedInput::At(int64_t frame, Action action) {
    actions_[frame].push_back(std::move(action));
}

}  // namespace engine
