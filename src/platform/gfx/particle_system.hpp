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
// particles whose time is up, and the drawing works positions out for what it draws. What it is
// given at its birth follows in turn from its number in the system's sequence: a burst is kept
// as one record until someone looks at its particles (drawing, mostly), so a run that draws
// nothing never pays for them.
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
// with particle systems are made all the time) and little to draw from. Its state only ever
// steps by one constant, so any place in the sequence is reached at once (SeedAt, Skip).
class ParticleRandom {
public:
    void Seed(uint64_t seed) { state_ = seed; }
    // Draws from the sequence seeded with `seed` as if `position` numbers were drawn already.
    void SeedAt(uint64_t seed, uint64_t position) { state_ = seed + position * kStep; }
    // Passes over `n` numbers.
    void Skip(uint64_t n) { state_ += n * kStep; }
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [a, b].
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // An integer in [0, n); 0 when n is 0.
    size_t Index(size_t n);
    // `x` stirred into a well spread 64-bit number (the sequence's own mixing step).
    static uint64_t Mix(uint64_t x);

private:
    static constexpr uint64_t kStep = 0x9E3779B97F4A7C15ull;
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
    // Mixed with the system's place among those its world has made, so two copies of an effect
    // throw different particles, and a run throws the same ones every time.
    uint32_t seed = 7;

    // Emits `count` particles now, whether or not emission is on: from the object's position,
    // or from `where` (world space) with the object's direction, so one system can throw the
    // bursts of many places.
    void Emit(int count);
    void EmitAt(int count, const glm::vec3& where);
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    void Clear();
    // How many particles are alive, and which: the first to die first. Asking works out the
    // particles of the bursts nobody has looked at yet; a system that nobody asks (a run that
    // draws nothing) keeps each burst as one record and never pays for its particles.
    size_t particleCount();
    std::span<const Particle> particles();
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
    // What a particle's birth reads from the settings, kept with its burst: working the
    // particles out later gives what working them out at once would have, whatever was changed
    // since (the palette's colours excepted, which are read when they are worked out).
    struct BirthSettings {
        glm::vec3 origin{0.0f};            // world space
        glm::vec3 axis{0.0f, 1.0f, 0.0f};  // world space, unit length
        glm::vec2 lifetime{1.0f}, speed{1.0f};
        float spread = 0.0f, shapeRadius = 0.0f, spinSpeed = 0.0f;
        bool turns = false, randomTint = false;
    };
    // A burst not looked at yet: its particles follow from their places in the sequence.
    struct Burst {
        BirthSettings settings;
        double birth = 0.0;
        double lastDeath = 0.0;  // none of its particles lives past this
        uint64_t firstParticle = 0;
        int count = 0;
    };

    void EmitFrom(int count, const glm::vec3& origin);
    // Works out the particles of the bursts kept so far, those still alive.
    void WorkOutBursts();
    // How many particles of the bursts kept are alive, without working them out.
    size_t AliveInBursts() const;
    // A particle's life: the first number it draws.
    static float LifetimeOf(ParticleRandom& random, const glm::vec2& lifetime);
    // Merges newly worked out particles into those alive (`born` is left in any order).
    void AddParticles(std::vector<Particle>& born);
    void RetireDead();
    void ForgetSpentBursts();

    // Ordered by death; particles_[first_] dies first. Retired ones stay before first_ until the
    // dead part is worth closing.
    std::vector<Particle> particles_;
    size_t first_ = 0;
    std::vector<Particle> born_;  // room for working bursts out, reused
    // In the order they were emitted; those before firstBurst_ are spent, until worth closing.
    std::vector<Burst> bursts_;
    size_t firstBurst_ = 0;
    size_t burstParticles_ = 0;  // of the bursts kept: at least as many as are alive of them
    double clock_ = 0.0;         // seconds this system has simulated
    float emitDebt_ = 0.0f;
    // Particle n draws numbers [n * kDrawsPerParticle, (n + 1) * kDrawsPerParticle) of the
    // sequence seeded with sequenceSeed_, whatever it uses of them: any particle's birth follows
    // from its number alone.
    static constexpr uint64_t kDrawsPerParticle = 16;
    uint64_t sequenceSeed_ = 0;
    uint64_t particlesEmitted_ = 0;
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
