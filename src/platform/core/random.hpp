#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <random>

namespace engine {

// The one source of randomness for game logic; seeded by the frame driver (--seed).
class Random {
public:
    explicit Random(uint64_t seed = 1) : seed_(seed) {}

    // Seeding writes the engine's whole state (312 words), so it waits for the first number
    // drawn: a particle system made with the default seed and seeded again in its Awake, as
    // every build puff is, pays for it once. The numbers are those of an engine seeded here.
    void Seed(uint64_t seed) {
        seed_ = seed;
        seeded_ = false;
    }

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

    std::mt19937_64& engineRef() { return Engine(); }

private:
    std::mt19937_64& Engine() {
        if (!seeded_) {
            if (engine_)
                engine_->seed(seed_);
            else
                engine_.emplace(seed_);
            seeded_ = true;
        }
        return *engine_;
    }

    uint64_t seed_;
    bool seeded_ = false;
    std::optional<std::mt19937_64> engine_;
};

}  // namespace engine
