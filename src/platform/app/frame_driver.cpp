/*
 * Runs world frames by count, until a condition holds, or paced by a host's clock, and hands the
 * log the same delta as the frame.
 */
#include "platform/app/frame_driver.hpp"

#include <algorithm>

#include "platform/core/frame_rate.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine {

void FrameDriver::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        world_.Frame(fixedDelta);
        log::Tick(fixedDelta);
    }
}

bool FrameDriver::RunUntil(const std::function<bool()>& done, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        world_.Frame(fixedDelta);
        log::Tick(fixedDelta);
        // Asked only after a frame, so a condition that is already true still costs one.
        if (done()) return true;
    }
    return false;
}

void FrameDriver::RunWindowed(IFrameHost& host, const std::function<bool()>& stop) {
    double last = host.Now();
    while (host.PumpEvents(world_)) {
        const double now = host.Now();
        world_.Frame(now - last);
        log::Tick(now - last);
        last = now;
        host.Present(world_);
        if (stop && stop()) break;
        const double spent = host.Now() - now;
        // The longer frame time wins: with 0.016 and 0.033 s, and 0.010 s spent, it sleeps 0.023
        // s.
        const double wait = std::max(host.MinFrameSeconds(), TargetFrameSeconds(world_)) - spent;
        if (wait > 0.0) host.SleepSeconds(wait);
    }
}

}  // namespace engine
