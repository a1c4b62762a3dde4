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

uint64_t ParticleRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float ParticleRandom::Value() {
    // 24 bits, so both ends are reachable and every step is exact in a float.
    constexpr float kSteps = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(Next() >> 40) / kSteps;
}

size_t ParticleRandom::Index(size_t n) {
    return n ? static_cast<size_t>(Next() % n) : 0;
}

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
    if (count <= 0 || particleCount() >= static_cast<size_t>(std::max(0, maxParticles))) return;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    glm::vec3 axis = direction;
    if (glm::length(axis) < 1e-6f) axis = {0.0f, 1.0f, 0.0f};
    axis = glm::normalize(t.TransformDirection(axis));
    // Two directions across the axis, to tilt it by up to `spread`.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    const float capDepth = 1.0f - std::cos(maxTilt);
    // A round puff looks the same at any turn: it gets none, and draws no numbers for one.
    const bool turns = particleStyle != 0;
    for (int i = 0; i < count && particleCount() < static_cast<size_t>(maxParticles); ++i) {
        Particle p;
        // Uniform over the spherical cap of half-angle maxTilt.
        const float cosTilt = 1.0f - random_.Value() * capDepth;
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float around = random_.Range(0.0f, 6.2831853f);
        const glm::vec3 dir = axis * cosTilt + (u * std::cos(around) + v * std::sin(around)) * sinTilt;
        p.velocity = dir * random_.Range(speed.x, speed.y);
        p.origin = origin;
        if (shapeRadius > 0.0f) {
            glm::vec3 offset;
            do offset = {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
            while (glm::dot(offset, offset) > 1.0f);
            p.origin += offset * shapeRadius;
        }
        p.lifetime = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
        if (turns) {
            if (spinSpeed != 0.0f) p.spinSpeed = random_.Value() < 0.5f ? -spinSpeed : spinSpeed;
            p.spin = random_.Range(0.0f, 6.2831853f);
        }
        p.sizeScale = random_.Range(0.75f, 1.25f);
        if (randomTint && !palette.empty()) p.tint = palette[random_.Index(palette.size())];
        p.birth = clock_;
        p.death = clock_ + p.lifetime;
        // Kept in the order they die. A new particle usually outlives most of those before it,
        // so the search from the end is short.
        auto at = particles_.end();
        while (at != particles_.begin() + static_cast<std::ptrdiff_t>(first_) && (at - 1)->death > p.death)
            --at;
        particles_.insert(at, p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    clock_ += dt;
    while (first_ < particles_.size() && particles_[first_].death <= clock_) ++first_;
    if (first_ == particles_.size()) {
        particles_.clear();
        first_ = 0;
    } else if (first_ >= 32 && first_ * 2 >= particles_.size()) {
        particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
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

glm::vec3 ParticleSystem::PositionOf(const Particle& p) const {
    const float a = AgeOf(p);
    if (drag <= 0.0f) return p.origin + p.velocity * a - glm::vec3(0.0f, 0.5f * gravity * a * a, 0.0f);
    // dv/dt = -drag v - gravity: the speed decays by exp(-drag t) towards a fall of gravity/drag.
    const float decayed = -std::expm1(-drag * a) / drag;  // (1 - exp(-drag a)) / drag
    const float fall = gravity / drag * (a - decayed);
    return p.origin + p.velocity * decayed - glm::vec3(0.0f, fall, 0.0f);
}

glm::vec3 ParticleSystem::VelocityOf(const Particle& p) const {
    const float a = AgeOf(p);
    if (drag <= 0.0f) return p.velocity - glm::vec3(0.0f, gravity * a, 0.0f);
    const float keep = std::exp(-drag * a);
    return p.velocity * keep - glm::vec3(0.0f, gravity / drag * (1.0f - keep), 0.0f);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(AgeOf(p) / p.lifetime, 0.0f, 1.0f);
    return (startSize + (endSize - startSize) * t) * p.sizeScale;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(AgeOf(p) / p.lifetime, 0.0f, 1.0f);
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
