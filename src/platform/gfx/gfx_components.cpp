/*
 * Connects the drawing components to the component registry by name. Each Register call ties a
 * string to a C++ type, and the chained Field calls tie further strings to pointers to that type's
 * members.
 */
#include "platform/gfx/gfx_components.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/particle_system.hpp"

namespace engine {

// The strings are separate from the C++ names: renaming a member only means changing its pointer
// here, while changing a string changes the name that authored data has to use.
void RegisterGfxComponents(ComponentRegistry& r) {
    r.Register<MeshFilter>("MeshFilter").Field("meshName", &MeshFilter::meshName);
    // A member missing from the chain is not registered here, so a new authored field needs a line
    // of its own.
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("materials", &MeshRenderer::materials)
        .Field("isStatic", &MeshRenderer::isStatic)
        .Field("contactShadow", &MeshRenderer::contactShadow);
    // The orthographic and perspective settings are both registered, whichever of them the
    // `orthographic` flag selects.
    r.Register<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("skyTopColor", &Camera::skyTopColor)
        .Field("skyHorizonColor", &Camera::skyHorizonColor)
        .Field("skyBottomColor", &Camera::skyBottomColor)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd)
        .Field("isMain", &Camera::isMain);
    r.Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
    // Start and end values are separate fields, so either can be given by itself.
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("emitting", &ParticleSystem::emitting)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("spinSpeed", &ParticleSystem::spinSpeed)
        .Field("particleStyle", &ParticleSystem::particleStyle)
        .Field("randomTint", &ParticleSystem::randomTint)
        .Field("palette", &ParticleSystem::palette)
        .Field("seed", &ParticleSystem::seed);
    // Some names, such as "emitting" and "startColor", also appear under ParticleSystem, but they
    // point to this class's own members; changing one list leaves the other as it was.
    r.Register<TrailRenderer>("TrailRenderer")
        .Field("emitting", &TrailRenderer::emitting)
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance);
}

}  // namespace engine
