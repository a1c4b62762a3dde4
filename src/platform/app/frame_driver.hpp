#pragma once
// Drives World::Frame in one of two modes that run the same frame order:
//   headless: a fixed frame time (default 1/60 s), N frames or until a condition;
//   windowed: real frame time from a host (the window), capped to a frame rate.
// After each frame the log is given its frame time (log::Tick), so counts of repeated lines it
// held back are written after a second of frames without a line.

#include <cstdint>
#include <functional>

namespace engine {

class World;

// What a window gives the driver: events in, pixels out, a clock, and a frame cap.
class IFrameHost {
public:
    virtual ~IFrameHost() = default;
    // Handles pending events (filling the world's input); false once the user asked to quit.
    virtual bool PumpEvents(World& world) = 0;
    // Shows the frame just drawn.
    virtual void Present(World& world) = 0;
    // Monotonic seconds.
    virtual double Now() const = 0;
    // Seconds each frame should take at least (0: no cap); lower when unfocused.
    virtual double MinFrameSeconds() const = 0;
    virtual void SleepSeconds(double seconds) = 0;
};

class FrameDriver {
public:
    explicit FrameDriver(World& world) : world_(world) {}

    double fixedDelta = 1.0 / 60.0;

    // Headless: runs exactly `frames` frames.
    void RunFrames(int64_t frames);
    // Headless: runs until `done` is true after a frame, or `maxFrames` have run; true if done.
    bool RunUntil(const std::function<bool()>& done, int64_t maxFrames);
    // Windowed: runs until the host reports quit or `stop` is true (checked after each frame).
    void RunWindowed(IFrameHost& host, const std::function<bool()>& stop = {});

private:
    World& world_;
};

}  // namespace engine
