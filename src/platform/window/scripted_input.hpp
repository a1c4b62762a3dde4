#pragma once
// The headless twin of the window's event pump: input written ahead of time, by frame number,
// applied in the frame's Input phase after the previous frame's "this frame" flags are cleared.
//
//   ScriptedInput script(world);
//   script.At(3, [](InputState& in) { in.SetMousePosition({100, 50}); in.PressMouse(0); });
//   script.At(6, [](InputState& in) { in.ReleaseMouse(0); });

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {

class World;
class InputState;

class ScriptedInput {
public:
    using Action = std::function<void(InputState&)>;
    explicit ScriptedInput(World& world);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Runs `action` on the input at the start of frame `frame` (the first frame is 1).
    void At(int64_t frame, Action action);

private:
    World& world_;
    int hookId_ = 0;
    std::map<int64_t, std::vector<Action>> actions_;
};

}  // namespace engine
