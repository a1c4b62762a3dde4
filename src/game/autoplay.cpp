#include "game/autoplay.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "journey/station_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"

namespace Tollerby {

void Autoplay::Awake() {
    hookId_ = world().AddFrameHook(engine::FramePhase::Input, [this](engine::World& w) { Drive(w); });
}

void Autoplay::OnDestroy() {
    world().RemoveFrameHook(hookId_);
}

void Autoplay::Drive(engine::World& w) {
    engine::InputState& input = w.input();
    if (clearsInput) input.BeginFrame();
    Game* game = Game::Instance;
    if (!game || !Game::IsFullyLoading) return;
    if (game->state == Game::State::Running) game->BrakeCallback();
    if (game->state != Game::State::Building || !game->stations || !game->stations->current) return;
    if (w.time().time < nextTap_) return;
    nextTap_ = w.time().time + tapInterval;
    glm::vec2 middle{640.0f, 360.0f};
    if (const engine::Camera* camera = engine::Camera::main(w))
        middle = {camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f};
    input.SetMousePosition(middle);
    input.PressKey("space");
}

void Autoplay::Update() {
    if (!Game::IsFullyLoading) return;
    const SaveState& s = SaveState::Instance();
    if (lastLevel_ < 0) {
        lastLevel_ = s.level;
        stationStart_ = world().time().time;
        return;
    }
    if (s.level == lastLevel_) return;
    const double now = world().time().time;
    const std::string line =
        fmt::format("station done: level {}, station {}, {:.1f} s, money {}, crystals {}", s.level,
                    Game::ClampStation(s.level - 1), now - stationStart_, Manager::Money(), Manager::Gem());
    lastLevel_ = s.level;
    stationStart_ = now;
    ++finishedStations;
    if (report) {
        report(line);
    } else {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace Tollerby
