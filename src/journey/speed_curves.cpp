#include "journey/speed_curves.hpp"

#include <cmath>

namespace Tollerby::Systems {

namespace {
float LogBase(float base, float value) {
    return std::log(value) / std::log(base);
}

// log_b(X * share + 1) / log_b(X + 1) for a share of the curve's steepness in 0 ... 1.
float Shape(const SpeedCurve& c, float share) {
    return LogBase(c.logBase, c.logX * share + 1.0f) / LogBase(c.logBase, c.logX + 1.0f);
}
}  // namespace

float BrakingSpeed(const SpeedCurve& c, float t) {
    if (t > c.time) return 0.0f;
    return c.fullSpeed * Shape(c, (c.time - t) / c.time);
}

float AcceleratingSpeed(const SpeedCurve& c, float t) {
    if (t > c.time) return c.fullSpeed;
    return c.fullSpeed * Shape(c, t / c.time);
}

}  // namespace Tollerby::Systems
