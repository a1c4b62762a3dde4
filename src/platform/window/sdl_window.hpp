#pragma once
// The game's window on SDL2 with an OpenGL context, as the frame driver's host.
//
// It pumps SDL events into the world's input each frame, keeps Screen at the drawable size
// (high DPI aware), presents with vsync and a frame cap, drops to a low frame rate while the
// window has no focus, toggles fullscreen (F11, Alt+Enter) and saves a screenshot to the data
// folder on F12. With SDL_VIDEODRIVER=offscreen it runs without a display (EGL on Mesa).

#include <memory>
#include <string>

#include "platform/app/frame_driver.hpp"

struct SDL_Window;

namespace engine {

class IRenderDevice;
class Renderer;
class Screen;

struct WindowOptions {
    std::string title = "Ramblewick";
    int width = 1280, height = 720;  // window points
    bool vsync = true;
    double frameCap = 60.0;      // frames per second at most (0: none)
    double unfocusedFps = 10.0;  // while another window has the focus
    bool fullscreen = false;
    bool hidden = false;           // for screenshots and tests
    std::string screenshotFolder;  // F12 saves here
    // Pixels kept out of the safe area at the left, bottom, right and top, like the notch and
    // rounded corners of a phone; none on a desktop unless asked for.
    int safeInset[4] = {0, 0, 0, 0};
};

class SdlWindow final : public IFrameHost {
public:
    // Opens a window with a GL 3.3 core context (or GL ES 3.0); null with `problem` set when
    // SDL has no video or no context can be made. SDL is shut down again on failure.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& problem);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A render device on this window's context (null device with `problem` when GL is unusable).
    std::unique_ptr<IRenderDevice> CreateDevice(std::string& problem);
    // The renderer whose frames F12 saves.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

    // Writes the drawable size into a world's screen when it changed (or the screen did);
    // PumpEvents does this for the world it pumps.
    void ApplySize(Screen& screen);

    bool PumpEvents(World& world) override;
    void Present(World& world) override;
    double Now() const override;
    double MinFrameSeconds() const override;
    void SleepSeconds(double seconds) override;

    void ToggleFullscreen();
    bool focused() const { return focused_; }
    const std::string& driver() const { return driver_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

private:
    SdlWindow() = default;
    void UpdateDrawableSize();
    void SaveScreenshotNow();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowOptions options_;
    std::string driver_;
    Renderer* renderer_ = nullptr;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    float pixelsPerPoint_ = 1.0f;
    bool sizeChanged_ = true;
    const Screen* appliedTo_ = nullptr;
    bool focused_ = true;
    bool screenshotPending_ = false;
    bool fullscreen_ = false;
};

}  // namespace engine
