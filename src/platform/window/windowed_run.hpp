#pragma once
// Runs a world in the game's window with the renderer attached, or takes one screenshot.
//
// Without a display the window falls back to SDL's offscreen driver for screenshots; when no
// window or no GL can be had at all, it says so once and runs the same frames on the null
// renderer instead of failing.

#include <cstdint>
#include <string>

namespace engine {

class World;
class FrameDriver;

struct WindowedRunOptions {
    int64_t frames = -1;              // -1: until the window is closed
    std::string screenshotPath;       // set: run `frames` frames offscreen, write this PNG, return
    std::string dataFolder;           // where the screenshot key saves
    int width = 1280, height = 720;   // window points
    int safeInset[4] = {0, 0, 0, 0};  // left, bottom, right, top pixels outside the safe area
};

// Returns the process exit code: 0, or 3 when a requested screenshot could not be written.
int RunWindowed(World& world, FrameDriver& driver, const WindowedRunOptions& options);

}  // namespace engine
