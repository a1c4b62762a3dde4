#pragma once
// How every manager of the game scene plugs itself into its field of Game.
//
// A waiting manager starts a sequence that tests once per frame whether Game::Instance exists
// and then writes itself in; UiManager and RvManager write themselves in at once, relying on
// Game being created before any component of the scene starts.

#include "game/game.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby {

enum class RegistrationWait { WaitForGame, Immediately };

namespace detail {
engine::Sequence WaitForGameThen(engine::Ref<engine::Component> self, std::function<void(Game&)> assign);
void RegisterNowOrLater(engine::Component& self, RegistrationWait wait, std::function<void(Game&)> assign);
}  // namespace detail

template <class T>
void RegisterIntoGame(T& manager, engine::Ref<T> Game::*field, RegistrationWait wait) {
    engine::Ref<T> self(&manager);
    detail::RegisterNowOrLater(manager, wait, [self, field](Game& game) {
        if (!self) return;
        game.*field = self;
        game.NoteRegistered();
    });
}

}  // namespace Tollerby
