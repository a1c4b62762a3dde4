#pragma once
namespace engine {
class ComponentRegistry;
// Registers the drawing components (MeshFilter, MeshRenderer, Camera, Light, ParticleSystem,
// TrailRenderer) with their authored fields.
void RegisterGfxComponents(ComponentRegistry& registry);
}  // namespace engine
