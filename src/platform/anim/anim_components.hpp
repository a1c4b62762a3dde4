#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::anim {

// Registers ClipPlayer and Animator with their authored fields.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine::anim
