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

uint64_t ParticleRandom::Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t ParticleRandom::Next() {
    return Mix(state_ += kStep);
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
    // The world counts the systems it made: copies of one effect each get their own sequence,
    // and the game's random numbers are never touched.
    const uint64_t made = world().services().renderRegistry().particleSystemsMade++;
    sequenceSeed_ = ParticleRandom::Mix((static_cast<uint64_t>(seed) << 32) ^ made);
}

void ParticleSystem::OnEnable() {
    world().services().renderRegistry().particleSystems.Add(this);
}
void ParticleSystem::OnDisable() {
    world().services().renderRegistry().particleSystems.Remove(this);
}

void ParticleSystem::Clear() {
    particles_.clear();
    first_ = 0;
    bursts_.clear();
    firstBurst_ = 0;
    burstParticles_ = 0;
}

size_t ParticleSystem::particleCount() {
    WorkOutBursts();
    return particles_.size() - first_;
}

std::span<const Particle> ParticleSystem::particles() {
    WorkOutBursts();
    return {particles_.data() + first_, particles_.size() - first_};
}

void ParticleSystem::Emit(int count) {
    // Most frames of a steady stream emit nothing: they need not ask where the object is.
    if (count > 0) EmitFrom(count, transform().position());
}

void ParticleSystem::EmitAt(int count, const glm::vec3& where) {
    EmitFrom(count, where);
}

void ParticleSystem::EmitFrom(int count, const glm::vec3& origin) {
    if (count <= 0) return;
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    // The bursts kept may hold particles that died already: only when the cap might bind are
    // those alive counted, from their lifetimes alone.
    size_t alive = particles_.size() - first_ + burstParticles_;
    if (alive + static_cast<size_t>(count) > cap) alive = particles_.size() - first_ + AliveInBursts();
    if (alive >= cap) return;
    Burst b;
    b.count = static_cast<int>(std::min(static_cast<size_t>(count), cap - alive));
    BirthSettings& s = b.settings;
    s.origin = origin;
    glm::vec3 axis = direction;
    if (glm::length(axis) < 1e-6f) axis = {0.0f, 1.0f, 0.0f};
    s.axis = glm::normalize(transform().TransformDirection(axis));
    s.lifetime = lifetime;
    s.speed = speed;
    s.spread = spread;
    s.shapeRadius = shapeRadius;
    s.spinSpeed = spinSpeed;
    // A round puff looks the same at any turn: it gets none.
    s.turns = particleStyle != 0;
    s.randomTint = randomTint;
    b.birth = clock_;
    // Past the longest life a burst can give (a little more, for the rounding of its draws).
    const float longest = std::max({0.01f, lifetime.x, lifetime.y});
    b.lastDeath = clock_ + static_cast<double>(longest) * 1.0001 + 1e-4;
    b.firstParticle = particlesEmitted_;
    particlesEmitted_ += static_cast<uint64_t>(b.count);
    burstParticles_ += static_cast<size_t>(b.count);
    bursts_.push_back(b);
}

float ParticleSystem::LifetimeOf(ParticleRandom& random, const glm::vec2& lifetime) {
    return std::max(0.01f, random.Range(lifetime.x, lifetime.y));
}

size_t ParticleSystem::AliveInBursts() const {
    size_t alive = 0;
    ParticleRandom random;
    for (size_t k = firstBurst_; k < bursts_.size(); ++k) {
        const Burst& b = bursts_[k];
        for (int i = 0; i < b.count; ++i) {
            random.SeedAt(sequenceSeed_, (b.firstParticle + static_cast<uint64_t>(i)) * kDrawsPerParticle);
            alive += b.birth + LifetimeOf(random, b.settings.lifetime) > clock_;
        }
    }
    return alive;
}

void ParticleSystem::WorkOutBursts() {
    if (bursts_.empty()) return;
    born_.clear();
    for (size_t k = firstBurst_; k < bursts_.size(); ++k) {
        const Burst& b = bursts_[k];
        const BirthSettings& s = b.settings;
        // Two directions across the axis, to tilt it by up to `spread`.
        const glm::vec3 helper = std::abs(s.axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 u = glm::normalize(glm::cross(s.axis, helper)), v = glm::cross(s.axis, u);
        const float maxTilt = glm::radians(std::clamp(s.spread, 0.0f, 180.0f));
        const float capDepth = 1.0f - std::cos(maxTilt);
        ParticleRandom random;
        for (int i = 0; i < b.count; ++i) {
            random.SeedAt(sequenceSeed_, (b.firstParticle + static_cast<uint64_t>(i)) * kDrawsPerParticle);
            Particle p;
            // Its life first: a particle that died already costs no more numbers.
            p.lifetime = LifetimeOf(random, s.lifetime);
            p.birth = b.birth;
            p.death = b.birth + p.lifetime;
            if (p.death <= clock_) continue;
            // Uniform over the spherical cap of half-angle maxTilt.
            const float cosTilt = 1.0f - random.Value() * capDepth;
            const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
            const float around = random.Range(0.0f, 6.2831853f);
            const glm::vec3 dir = s.axis * cosTilt + (u * std::cos(around) + v * std::sin(around)) * sinTilt;
            p.velocity = dir * random.Range(s.speed.x, s.speed.y);
            p.sizeScale = random.Range(0.75f, 1.25f);
            p.origin = s.origin;
            if (s.shapeRadius > 0.0f) {
                // Uniform inside the sphere: a direction, and a distance whose cube is uniform.
                const float z = random.Range(-1.0f, 1.0f), turn = random.Range(0.0f, 6.2831853f);
                const float across = std::sqrt(std::max(0.0f, 1.0f - z * z));
                const float reach = std::cbrt(random.Value()) * s.shapeRadius;
                p.origin += glm::vec3(across * std::cos(turn), across * std::sin(turn), z) * reach;
            } else {
                random.Skip(3);
            }
            if (s.turns) {
                if (s.spinSpeed != 0.0f) p.spinSpeed = random.Value() < 0.5f ? -s.spinSpeed : s.spinSpeed;
                p.spin = random.Range(0.0f, 6.2831853f);
            }
            if (s.randomTint && !palette.empty()) p.tint = palette[random.Index(palette.size())];
            born_.push_back(p);
        }
    }
    if (!born_.empty()) AddParticles(born_);
    bursts_.clear();
    firstBurst_ = 0;
    burstParticles_ = 0;
}

void ParticleSystem::AddParticles(std::vector<Particle>& born) {
    // Kept in the order they die; of those dying at once, the ones emitted first come first.
    const auto byDeath = [](const Particle& a, const Particle& b) { return a.death < b.death; };
    std::stable_sort(born.begin(), born.end(), byDeath);
    if (first_ > 0) {
        particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
    const auto alive = static_cast<std::ptrdiff_t>(particles_.size());
    particles_.insert(particles_.end(), born.begin(), born.end());
    std::inplace_merge(particles_.begin(), particles_.begin() + alive, particles_.end(), byDeath);
}

namespace {

// The entries before `first` are done with: they are dropped once they are all there is, or
// the larger part of a list worth closing.
template <class T>
void CloseDoneFront(std::vector<T>& items, size_t& first) {
    if (first == items.size()) {
        items.clear();
        first = 0;
    } else if (first >= 32 && first * 2 >= items.size()) {
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
        first = 0;
    }
}

}  // namespace

void ParticleSystem::RetireDead() {
    while (first_ < particles_.size() && particles_[first_].death <= clock_) ++first_;
    CloseDoneFront(particles_, first_);
}

void ParticleSystem::ForgetSpentBursts() {
    // Bursts whose particles have all died are forgotten unseen, from the oldest on: they come
    // in the order they end unless the lifetimes were changed meanwhile, and one kept a little
    // longer is only worked out to nothing.
    while (firstBurst_ < bursts_.size() && bursts_[firstBurst_].lastDeath <= clock_) {
        burstParticles_ -= static_cast<size_t>(bursts_[firstBurst_].count);
        ++firstBurst_;
    }
    CloseDoneFront(bursts_, firstBurst_);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    clock_ += dt;
    if (!particles_.empty()) RetireDead();
    if (firstBurst_ < bursts_.size() && bursts_[firstBurst_].lastDeath <= clock_) ForgetSpentBursts();
    if (emitting && emissionRate > 0.0f) {
        emitDebt_ += emissionRate * dt;
        // A hair of slack so float steps that add up to a whole particle emit it.
        const int n = static_cast<int>(emitDebt_ + 1e-4f);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::Update() {
    const float dt = world().time().deltaTime;
    // Most systems stand idle most frames: nothing alive, no burst kept, nothing to emit. Such a
    // frame only ages the system, as Simulate would.
    if (dt > 0.0f && particles_.empty() && firstBurst_ >= bursts_.size() &&
        !(emitting && emissionRate > 0.0f)) {
        clock_ += dt;
        return;
    }
    Simulate(dt);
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
