/*
 * Passes the running Game to a callback that plugs a component in, either at once or through a
 * sequence on that component which waits for Game::Instance.
 */
#include "game/manager_registration.hpp"

#include "platform/core/log.hpp"

namespace Tollerby {
namespace detail {

engine::Sequence WaitForGameThen(engine::Ref<engine::Component> self, std::function<void(Game&)> assign) {
    auto gameExists = [] { return Game::Instance != nullptr; };
    co_await engine::WaitUntil{gameExists};
    // Frames may pass during the wait, so the component is held by a Ref and both sides are tested
    // again before use.
    if (self && Game::Instance) assign(*Game::Instance);
}

void RegisterNowOrLater(engine::Component& self, RegistrationWait wait, std::function<void(Game&)> assign) {
    if (wait == RegistrationWait::Immediately || Game::Instance) {
        if (!Game::Instance) {
            engine::log::Error("{} registers before Game exists; it stays unregistered", self.typeName());
            return;
        }
        assign(*Game::Instance);
        return;
    }
    self.StartSequence(WaitForGameThen(engine::Ref<engine::Component>(&self), std::move(assign)));
}

}  // namespace detail
}  // namespace Tollerby
