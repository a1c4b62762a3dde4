#include "platform/window/windowed_run.hpp"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/app/frame_drawing.hpp"
#include "platform/app/frame_driver.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/renderer.hpp"
#include "platform/window/sdl_window.hpp"

namespace engine {

int RunWindowed(World& world, FrameDriver& driver, const WindowedRunOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    WindowOptions w;
    w.hidden = screenshot;
    w.screenshotFolder = options.dataFolder;
    w.width = options.width;
    w.height = options.height;
    std::copy(std::begin(options.safeInset), std::end(options.safeInset), std::begin(w.safeInset));
    std::string problem;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(w, problem);
    if (!window && screenshot) {
        // No display: a screenshot still works offscreen.
        log::Warn("no window could be opened ({}); drawing offscreen", problem);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        window = SdlWindow::Open(w, problem);
    }
    std::unique_ptr<IRenderDevice> device;
    if (window) {
        device = window->CreateDevice(problem);
        if (device->isNull()) log::Warn("no usable OpenGL ({}); running without graphics", problem);
    } else {
        log::Warn("no window could be opened ({}); running without graphics", problem);
        device = std::make_unique<NullRenderDevice>();
    }
    if (!device->isNull())
        log::Info("drawing with {} on the {} video driver", device->description(), window->driver());

    FrameDrawing drawing(world, std::move(device));
    Renderer& renderer = drawing.renderer();
    if (window) window->SetRenderer(&renderer);
    // A screenshot's frames run without pumping the window's events: the world learns the
    // window's size (and the safe area asked for) here.
    if (window) window->ApplySize(world.services().screen());

    if (screenshot) {
        driver.RunFrames(options.frames >= 0 ? options.frames : 1);
        return renderer.SaveScreenshot(options.screenshotPath) ? 0 : 3;
    }
    if (!window || renderer.isNull()) {
        // Nothing to show and no window to close: the same frames as the headless mode.
        driver.RunFrames(options.frames >= 0 ? options.frames : 600);
        return 0;
    }
    int64_t frames = 0;
    driver.RunWindowed(*window, [&] { return options.frames >= 0 && ++frames >= options.frames; });
    return 0;
}

}  // namespace engine
