/*
 * Plugs the holder into Game::TransformHolder, waiting for Game if it does not exist yet.
 */
#include "game/world_transform_holder.hpp"

#include "game/manager_registration.hpp"

namespace Tollerby {

void WorldTransformHolder::Start() {
    RegisterIntoGame(*this, &Game::TransformHolder, RegistrationWait::WaitForGame);
}

}  // namespace Tollerby
