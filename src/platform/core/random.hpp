#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <random>

namespace engine {

// The one source of randomness for game logic; seeded by the frame driver (--seed).
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed) { engine_.seed(seed); }

    // A float in [a, b], both ends included.
    float Range(float a, float b);
    // An integer in [a, b); returns a when the range is empty.
    int Range(int a, int b);
    // A float in [0, 1], both ends included.
    float Value();
    // A point on the unit circle (length 1).
    glm::vec2 OnUnitCircle();
    // A point inside the unit disc, uniformly spread.
    glm::vec2 InsideUnitCircle();

    std::mt19937_64& engineRef() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
