#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Game time is scaled by timeScale; unscaled time follows the frame driver.
// Game logic reads time only from here, so the headless driver decides how it passes.
struct Time {
    double time = 0.0;               // game seconds since start (scaled)
    float deltaTime = 0.0f;          // game seconds of this frame (scaled)
    double unscaledTime = 0.0;       // real seconds since start
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall never becomes one huge step
    int64_t frameCount = 0;                // frames begun so far; the first frame is 1

    // Advances by one frame of `realDelta` seconds.
    void Advance(double realDelta) {
        if (realDelta < 0.0) realDelta = 0.0;
        if (realDelta > maximumDeltaTime) realDelta = maximumDeltaTime;
        unscaledDeltaTime = static_cast<float>(realDelta);
        unscaledTime += realDelta;
        const double scale = timeScale < 0.0f ? 0.0 : timeScale;
        deltaTime = static_cast<float>(realDelta * scale);
        time += realDelta * scale;
        ++frameCount;
    }
};

}  // namespace engine
