#include "platform/gfx/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine_services.hpp"
#include "platform/core/frame_rate.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/render_registry.hpp"

namespace engine {

void ParticleSystem::Awake() {
    random_.Seed(seed);
}

void ParticleSystem::OnEnable() {
    world().services().renderRegistry().particleSystems.Add(this);
}
void ParticleSystem::OnDisable() {
    world().services().renderRegistry().particleSystems.Remove(this);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    glm::vec3 axis = direction;
    if (glm::length(axis) < 1e-6f) axis = {0.0f, 1.0f, 0.0f};
    axis = glm::normalize(t.TransformDirection(axis));
    // Two directions across the axis, to tilt it by up to `spread`.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Uniform over the spherical cap of half-angle maxTilt.
        const float cosTilt = 1.0f - random_.Value() * (1.0f - std::cos(maxTilt));
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float around = random_.Range(0.0f, 6.2831853f);
        const glm::vec3 dir = axis * cosTilt + (u * std::cos(around) + v * std::sin(around)) * sinTilt;
        p.velocity = dir * random_.Range(speed.x, speed.y);
        p.position = origin;
        if (shapeRadius > 0.0f) {
            glm::vec3 offset;
            do offset = {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
            while (glm::dot(offset, offset) > 1.0f);
            p.position += offset * shapeRadius;
        }
        p.lifetime = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
        p.spinSpeed = spinSpeed * (random_.Value() < 0.5f ? -1.0f : 1.0f);
        p.spin = random_.Range(0.0f, 6.2831853f);
        p.sizeScale = random_.Range(0.75f, 1.25f);
        if (randomTint && !palette.empty())
            p.tint = palette[static_cast<size_t>(random_.Range(0, static_cast<int>(palette.size())))];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.spin += p.spinSpeed * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting && emissionRate > 0.0f) {
        emitDebt_ += emissionRate * dt;
        // A hair of slack so float steps that add up to a whole particle emit it.
        const int n = static_cast<int>(emitDebt_ + 1e-4f);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return (startSize + (endSize - startSize) * t) * p.sizeScale;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return (startColor + (endColor - startColor) * t) * p.tint;
}

void TrailRenderer::Awake() {
    ReserveForTime();
}

void TrailRenderer::OnEnable() {
    world().services().renderRegistry().trails.Add(this);
    points_.clear();
    ReserveForTime();  // nothing to do unless `time` grew since
}

void TrailRenderer::ReserveForTime() {
    // At most one point a frame lives `time` seconds, plus the one just added: at the frame
    // rate asked for, or 60 frames a second without one. A faster frame rate grows the list
    // once. A very long trail is given room for four seconds and grows beyond that as it goes.
    constexpr float kLongestReserved = 4.0f;
    const float seconds = time > 0.0f ? std::min(time, kLongestReserved) : 0.0f;  // NaN: none
    const int fps = std::max(TargetFrameRate(world()), 60);
    points_.reserve(static_cast<size_t>(std::ceil(seconds * static_cast<float>(fps))) + 2);
}
void TrailRenderer::OnDisable() {
    world().services().renderRegistry().trails.Remove(this);
}

void TrailRenderer::LateUpdate() {
    now_ = static_cast<float>(world().time().time);
    std::erase_if(points_, [&](const Point& p) { return now_ - p.birth > time; });
    if (!emitting) return;
    head_ = transform().position();
    if (points_.empty() || glm::length(head_ - points_.back().position) >= minVertexDistance)
        points_.push_back({head_, now_});
}

void Light::OnEnable() {
    world().services().renderRegistry().lights.Add(this);
}
void Light::OnDisable() {
    world().services().renderRegistry().lights.Remove(this);
}

}  // namespace engine
