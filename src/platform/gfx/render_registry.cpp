/*
 * Reaches the registry through the world's services, so callers need just the World.
 */
#include "platform/gfx/render_registry.hpp"

#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"

namespace engine {

RenderRegistry& RenderRegistry::Of(World& world) {
    return world.services().renderRegistry();
}

}  // namespace engine
