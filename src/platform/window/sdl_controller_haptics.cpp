/*
 * Plays light impacts as short rumbles on a game controller that is opened on demand: each pulse
 * keeps the current one while it is attached and otherwise looks for another.
 */
#include "platform/window/sdl_controller_haptics.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"

namespace engine {

struct SdlControllerHaptics::Controller {
    SDL_GameController* handle = nullptr;
    ~Controller() {
        if (handle) SDL_GameControllerClose(handle);
    }
};

SdlControllerHaptics::SdlControllerHaptics() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised_) log::Info("haptics: no game controller support ({})", SDL_GetError());
}

SdlControllerHaptics::~SdlControllerHaptics() {
    // The controller has to be closed while its subsystem is still running, so this comes before
    // the quit.
    controller_.reset();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControllerHaptics::OpenFirstController() {
    if (controller_ && controller_->handle && SDL_GameControllerGetAttached(controller_->handle)) return true;
    // Closes the handle of an unplugged controller before searching again.
    controller_.reset();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The joystick list also holds devices that SDL has no controller mapping for.
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            controller_ = std::make_unique<Controller>();
            controller_->handle = c;
            return true;
        }
    }
    return false;
}

void SdlControllerHaptics::LightImpact() {
    if (!initialised_ || !OpenFirstController()) return;
    // Scales 0..1 to SDL's 16-bit range: 0.35 * 65535 is cut to 22937.
    const auto strength = static_cast<Uint16>(kStrength * 0xFFFF);
    // A controller without rumble answers -1: nothing to feel, nothing to report.
    SDL_GameControllerRumble(controller_->handle, strength, strength, kMilliseconds);
}

}  // namespace engine
