/*
 * Turns the lazily seeded engine into ranges, unit values and points; draws share one engine
 * state, so the order of calls decides the numbers.
 */
#include "platform/core/random.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// 24 random bits mapped onto [0, 1] with both ends reachable.
float UnitInclusive(std::mt19937_64& e) {
    constexpr uint64_t kSteps = (1u << 24);
    // The top 24 bits run from 0 to 16777215, and dividing by 16777215 makes 1.0 reachable.
    const uint64_t bits = e() >> 40;  // 24 bits
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>(kSteps - 1));
}
}  // namespace

float Random::Range(float a, float b) {
    return a + (b - a) * UnitInclusive(Engine());
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(Engine());
}

float Random::Value() {
    return UnitInclusive(Engine());
}

glm::vec2 Random::OnUnitCircle() {
    const double angle = std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(Engine());
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

glm::vec2 Random::InsideUnitCircle() {
    const glm::vec2 dir = OnUnitCircle();
    // Area grows with the radius squared: a value of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    const float r = std::sqrt(Value());
    return dir * r;
}

}  // namespace engine
