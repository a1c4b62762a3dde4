#include "platform/core/frame_rate.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> gTargetFrameRate{0};
}

int TargetFrameRate() {
    return gTargetFrameRate.load(std::memory_order_relaxed);
}

void SetTargetFrameRate(int framesPerSecond) {
    gTargetFrameRate.store(framesPerSecond > 0 ? framesPerSecond : 0, std::memory_order_relaxed);
}

double TargetFrameSeconds() {
    const int fps = TargetFrameRate();
    return fps > 0 ? 1.0 / fps : 0.0;
}

}  // namespace engine
