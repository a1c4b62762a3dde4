/*
 * Finds, creates and replaces the GameState a World owns.
 */
#include "game/game_state.hpp"

#include <cstdlib>

#include "economy/save_state.hpp"
#include "game/move_to_game_after_load.hpp"
#include "platform/core/log.hpp"

namespace Tollerby {

GameState& GameState::Of(engine::World& world) {
    // The cast is unchecked: it relies on a World holding no other kind of state.
    if (auto* state = static_cast<GameState*>(world.gameState())) return *state;
    return Reset(world);
}

GameState& GameState::Reset(engine::World& world) {
    auto fresh = std::make_unique<GameState>();
    // Taken before the move empties fresh; the object itself stays put on the heap, so the
    // reference remains valid.
    GameState& state = *fresh;
    world.SetGameState(std::move(fresh));
    return state;
}

engine::World& GameState::CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (!world) {
        // A programming error, not bad input: class-level game state lives in a World.
        engine::log::Error("the game's state was asked for while no World exists; make a World first");
        std::abort();
    }
    return *world;
}

}  // namespace Tollerby
