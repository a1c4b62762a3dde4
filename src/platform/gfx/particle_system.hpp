#pragma once
// Particle systems: camera-facing quads simulated on the CPU and drawn by the renderer in one
// batch. Enough for confetti, smoke, build and tap puffs and biome particles.
// Particles live in world space once emitted; the system's own randomness never touches the
// game's random sequence.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/random.hpp"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float spin = 0.0f;       // radians
    float spinSpeed = 0.0f;  // radians per second
    float sizeScale = 1.0f;
    glm::vec4 tint{1.0f};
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
    void Clear() { particles_.clear(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Runs the simulation; called by Update with the frame's game time.
    void Simulate(float dt);

    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Particle> particles_;
    float emitDebt_ = 0.0f;
    Random random_;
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
