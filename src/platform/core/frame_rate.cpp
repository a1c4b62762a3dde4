/*
 * Passes a world's frame-rate request to and from its EngineServices, and turns it into seconds
 * per frame.
 */
#include "platform/core/frame_rate.hpp"

#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"

namespace engine {

int TargetFrameRate(const World& world) {
    return world.services().targetFrameRate();
}

void SetTargetFrameRate(World& world, int framesPerSecond) {
    world.services().SetTargetFrameRate(framesPerSecond);
}

double TargetFrameSeconds(const World& world) {
    const int fps = TargetFrameRate(world);
    // 50 gives 0.02 s; 0 means no request and must not reach the division.
    return fps > 0 ? 1.0 / fps : 0.0;
}

}  // namespace engine
