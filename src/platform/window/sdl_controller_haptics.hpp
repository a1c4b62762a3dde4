#pragma once
// Light-impact pulses as a short rumble on the first connected game controller. Controllers
// plugged in later are picked up at the next pulse; a controller without rumble, or none at
// all, makes the pulse a no-op.

#include <memory>

#include "platform/haptics/haptics.hpp"

namespace engine {

class SdlControllerHaptics final : public IHaptics {
public:
    // Rumble strength (0..1) of both motors and its length.
    static constexpr float kStrength = 0.35f;
    static constexpr uint32_t kMilliseconds = 40;

    SdlControllerHaptics();
    ~SdlControllerHaptics() override;
    SdlControllerHaptics(const SdlControllerHaptics&) = delete;
    SdlControllerHaptics& operator=(const SdlControllerHaptics&) = delete;

    void LightImpact() override;

private:
    struct Controller;
    bool OpenFirstController();
    bool initialised_ = false;
    std::unique_ptr<Controller> controller_;
};

}  // namespace engine
