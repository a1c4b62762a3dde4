#include "game/game.hpp"

namespace Tollerby {

Game* Game::Instance = nullptr;

void Game::Awake() {
    Instance = this;
}

void Game::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Tollerby
