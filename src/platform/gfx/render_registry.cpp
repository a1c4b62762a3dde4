#include "platform/gfx/render_registry.hpp"

#include <map>

namespace engine {

RenderRegistry& RenderRegistry::Of(const World& world) {
    // One registry per world; a world's entries empty themselves as its components disable.
    static std::map<const World*, RenderRegistry> registries;
    return registries[&world];
}

}  // namespace engine
