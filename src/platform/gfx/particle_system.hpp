#pragma once
// Particle systems: camera-facing quads simulated on the CPU and drawn by the renderer in one
// batch. Enough for confetti, smoke, build and tap puffs and biome particles.
// Particles live in world space once emitted; the system's own randomness never touches the
// game's random sequence.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/core/component.hpp"

namespace engine {

// A particle keeps what it was given at its birth; where it is at an age follows from that in
// closed form (ParticleSystem::PositionOf), so a frame only ages the system and retires the
// particles whose time is up, and the drawing works positions out for what it draws.
struct Particle {
    glm::vec3 origin{0.0f};    // where it was emitted, in world space
    glm::vec3 velocity{0.0f};  // at its birth
    float lifetime = 1.0f;
    float spin = 0.0f;       // radians at its birth
    float spinSpeed = 0.0f;  // radians per second
    float sizeScale = 1.0f;
    glm::vec4 tint{1.0f};
    double birth = 0.0;  // on the system's clock
    double death = 0.0;  // birth + lifetime
};

// The particles' own random numbers: a splitmix64 sequence, which costs nothing to seed (effects
// with particle systems are made all the time) and little to draw from.
class ParticleRandom {
public:
    void Seed(uint64_t seed) { state_ = seed; }
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [a, b].
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // An integer in [0, n); 0 when n is 0.
    size_t Index(size_t n);

private:
    uint64_t Next();
    uint64_t state_ = 0;
};

class ParticleSystem : public Component {
public:
    // ---- authored ----
    bool emitting = true;        // continuous emission on or off
    float emissionRate = 10.0f;  // particles per second while emitting
    int maxParticles = 256;
    glm::vec2 lifetime{1.0f, 1.5f};          // seconds, min and max
    glm::vec2 speed{1.0f, 2.0f};             // units per second, min and max
    glm::vec3 direction{0.0f, 1.0f, 0.0f};   // in the object's space
    float spread = 25.0f;                    // degrees off `direction`
    float shapeRadius = 0.0f;                // particles start inside this sphere
    float gravity = 0.0f;                    // units per second squared, downwards
    float drag = 0.0f;                       // fraction of speed lost per second
    float startSize = 0.3f, endSize = 0.0f;  // world units over the particle's life
    glm::vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float spinSpeed = 0.0f;  // radians per second, random sign
    // 0: soft round puffs (smoke, dust); 1: solid squares (confetti, sparks).
    int particleStyle = 0;
    bool randomTint = false;  // confetti: each particle gets a palette colour
    std::vector<glm::vec4> palette;
    uint32_t seed = 7;

    // Emits `count` particles now, whether or not emission is on.
    void Emit(int count);
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    void Clear() {
        particles_.clear();
        first_ = 0;
    }
    size_t particleCount() const { return particles_.size() - first_; }
    // The live particles, the first to die first.
    std::span<const Particle> particles() const {
        return {particles_.data() + first_, particles_.size() - first_};
    }
    // Ages the system by `dt`, retires the particles whose time is up and emits; called by
    // Update with the frame's game time.
    void Simulate(float dt);

    // A particle at its age: seconds since its birth, where it is, how fast it goes (gravity
    // pulls it down, drag takes `drag` of its speed a second, continuously), its turn, its
    // size and its colour.
    float AgeOf(const Particle& p) const { return static_cast<float>(clock_ - p.birth); }
    glm::vec3 PositionOf(const Particle& p) const;
    glm::vec3 VelocityOf(const Particle& p) const;
    float SpinOf(const Particle& p) const { return p.spin + p.spinSpeed * AgeOf(p); }
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Ordered by death; particles_[first_] dies first. Retired ones stay before first_ until the
    // dead part is worth closing.
    std::vector<Particle> particles_;
    size_t first_ = 0;
    double clock_ = 0.0;  // seconds this system has simulated
    float emitDebt_ = 0.0f;
    ParticleRandom random_;
};

class TrailRenderer : public Component {
public:
    // ---- authored ----
    bool emitting = true;
    float time = 0.4f;  // seconds a point stays
    float startWidth = 0.25f, endWidth = 0.0f;
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;

    struct Point {
        glm::vec3 position;
        float birth;
    };
    const std::vector<Point>& points() const { return points_; }
    float now() const { return now_; }
    // Where the object is now; the trail runs from here back through the points.
    const glm::vec3& head() const { return head_; }
    void Clear() { points_.clear(); }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Room for the longest trail `time` allows, so a trail growing in a frame allocates nothing.
    void ReserveForTime();

    std::vector<Point> points_;
    glm::vec3 head_{0.0f};
    float now_ = 0.0f;
};

// The scene's sun: light travels along the object's forward axis.
class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
