/*
 * Owns the SDL window and its OpenGL context, and connects them to a world. Open creates both;
 * after that PumpEvents passes on size, input and pause changes, and Present saves any requested
 * screenshot and swaps the buffers. Size changes are only recorded when they happen and reach the
 * Screen at the start of a later pump. Now, MinFrameSeconds and SleepSeconds give the caller what
 * it needs to pace frames.
 */
#include "platform/window/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/render_device.hpp"
#include "platform/gfx/renderer.hpp"
#include "platform/window/sdl_input.hpp"

namespace engine {
namespace {

// Sets the profile and version before creating the context, since SDL reads these attributes at
// creation: 3.3 core for desktop, 3.0 for ES. On failure `out` is null and another profile can be
// tried.
bool TryContext(SDL_Window* window, bool es, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    out = SDL_GL_CreateContext(window);
    return out != nullptr;
}

}  // namespace

// Returns null and fills `problem` when video, the window or the context can't be created.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->options_ = options;
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
    // These attributes shape the window's pixel format, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        problem = std::string("no window: ") + SDL_GetError();
        w.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext ctx = nullptr;
    // Desktop OpenGL is tried first; ES is attempted only if that fails.
    if (!TryContext(w->window_, false, ctx) && !TryContext(w->window_, true, ctx)) {
        // The error text is copied before the teardown, which could replace SDL's last error.
        problem = std::string("no OpenGL context: ") + SDL_GetError();
        w.reset();
        return nullptr;
    }
    w->context_ = ctx;
    SDL_GL_MakeCurrent(w->window_, ctx);
    // Adaptive vsync first, plain vsync next; the frame cap still holds without either.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = options.fullscreen;
    w->UpdateDrawableSize();
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes first, then the window it was created for, and the subsystems last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<IRenderDevice> SdlWindow::CreateDevice(std::string& problem) {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    auto device = CreateGlRenderDevice(problem);
    // Without a GL device the caller still gets a usable object, one that isn't null.
    if (!device) return std::make_unique<NullRenderDevice>();
    return device;
}

void SdlWindow::UpdateDrawableSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Falls back to the window size when no drawable size is reported.
    if (pw <= 0 || ph <= 0) pw = ww, ph = wh;
    // At least one pixel each way keeps later sizes and ratios above zero.
    drawableWidth_ = std::max(1, pw);
    drawableHeight_ = std::max(1, ph);
    // A 2560 pixel drawable in a 1280 point window gives 2.
    pixelsPerPoint_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.0f;
    sizeChanged_ = true;
}

void SdlWindow::ApplySize(Screen& screen) {
    // Skips the work unless the size changed or a different Screen is passed in, which has not had
    // the size yet.
    if (!sizeChanged_ && appliedTo_ == &screen) return;
    sizeChanged_ = false;
    appliedTo_ = &screen;
    // The UI lays out in drawable pixels; a desktop point is 1/96 inch.
    screen.Set(drawableWidth_, drawableHeight_, pixelsPerPoint_);
    screen.SetDpi(96.0f * pixelsPerPoint_);
    const int* inset = options_.safeInset;
    // Insets 0 and 2 come off the width, 1 and 3 off the height. On 1000 by 600, insets 10, 20,
    // 30, 40 give a safe area at (10, 20) sized 960 by 540. The clamp keeps oversized insets from
    // producing a negative size.
    if (inset[0] || inset[1] || inset[2] || inset[3])
        screen.SetSafeArea({float(inset[0]), float(inset[1]),
                            float(std::max(1, drawableWidth_ - inset[0] - inset[2])),
                            float(std::max(1, drawableHeight_ - inset[1] - inset[3]))});
}

bool SdlWindow::PumpEvents(World& world) {
    ApplySize(world.services().screen());
    InputState& input = world.input();
    // Clears the previous frame's flags before new events are applied; doing it after the loop
    // would erase them.
    input.BeginFrame();
    const PointerMapping mapping{drawableWidth_, drawableHeight_, pixelsPerPoint_};
    SDL_Event e;
    bool keepRunning = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop keeps draining the queue after a quit request, and the result stays
                // false.
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateDrawableSize();
                        break;
                    // Losing focus or being minimised pauses the app (the game saves);
                    // coming back resumes it.
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        world.NotifyApplicationPause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        world.NotifyApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimising leaves focused_ alone; only the focus events change it, and
                        // with it the frame rate limit.
                        world.NotifyApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        world.NotifyApplicationPause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                world.NotifyApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                world.NotifyApplicationPause(false);
                break;
            case SDL_KEYDOWN:
                // Without the repeat check, holding F11 would keep switching the mode back and
                // forth.
                if (!e.key.repeat) {
                    const SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                        ToggleFullscreen();
                    // Only a request: the picture is taken in Present, once the frame has been
                    // drawn.
                    if (k == SDLK_F12) screenshotPending_ = true;
                }
                // Shortcut keys are passed on too, so the game also sees F11, F12 and Alt+Enter.
                ApplySdlInputEvent(e, input, mapping);
                break;
            default:
                ApplySdlInputEvent(e, input, mapping);
                break;
        }
    }
    return keepRunning;
}

void SdlWindow::SaveScreenshotNow() {
    // Cleared before the renderer check, so a request made without a renderer is dropped instead
    // of staying pending.
    screenshotPending_ = false;
    if (!renderer_) return;
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    // The stamp has 15 characters, eight digits, a dash and six digits, so it fits the buffer with
    // its terminator.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string folder =
        options_.screenshotFolder.empty() ? std::string(".") : options_.screenshotFolder;
    renderer_->SaveScreenshot(folder + "/screenshot-" + stamp + ".png");
}

void SdlWindow::Present(World&) {
    // The frame is still in the back buffer until the swap.
    if (screenshotPending_) SaveScreenshotNow();
    SDL_GL_SwapWindow(window_);
}

// Seconds on SDL's performance counter, whose starting point is arbitrary; only differences
// between two calls mean anything.
double SdlWindow::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The shortest time a frame should take. An unfocused limit of 10 gives 0.1 s; when that limit is
// 0 the normal cap applies in the background too, and a cap of 0 means no minimum.
double SdlWindow::MinFrameSeconds() const {
    if (!focused_ && options_.unfocusedFps > 0.0) return 1.0 / options_.unfocusedFps;
    return options_.frameCap > 0.0 ? 1.0 / options_.frameCap : 0.0;
}

void SdlWindow::SleepSeconds(double seconds) {
    // SDL_Delay takes whole milliseconds, so the fraction is cut: 0.0167 s asks for 16 ms, and
    // less than 1 ms asks for 0.
    if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Measures again at once, so the next pump hands the new size to the Screen.
    UpdateDrawableSize();
}

}  // namespace engine
