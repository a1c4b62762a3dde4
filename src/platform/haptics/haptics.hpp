#pragma once
// Haptic feedback: one light-impact pulse is all the game asks for. The desktop gives it as a
// short rumble on a connected game controller (sdl_controller_haptics.hpp); without one, and in
// headless runs, nothing happens. Tests record the pulses. Main thread only.

#include <cstdint>

namespace engine {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // One short, light pulse.
    virtual void LightImpact() = 0;
};

// Feels nothing: headless runs and machines without a controller.
class NullHaptics final : public IHaptics {
public:
    void LightImpact() override {}
};

// Counts the pulses, for tests.
class RecordingHaptics final : public IHaptics {
public:
    void LightImpact() override { ++pulses; }
    int32_t pulses = 0;
};

}  // namespace engine
