#pragma once
// The train's two logarithmic speed curves. With T the brake time, X the steepness, b the base
// and V the full speed, t seconds into the curve:
//   braking       V * log_b(X * (T - t) / T + 1) / log_b(X + 1)   for t <= T, 0 afterwards
//   accelerating  V * log_b(t * X / T + 1) / log_b(X + 1)         for t <= T, V afterwards
// The quotient does not depend on the base; a larger X drops (or rises) faster at first.

namespace Tollerby::Systems {

struct SpeedCurve {
    float time = 2.0f;        // T, seconds; > 0
    float fullSpeed = 10.0f;  // V
    float logBase = 10.0f;    // b; > 0 and not 1
    float logX = 9.0f;        // X; > 0
};

float BrakingSpeed(const SpeedCurve& curve, float t);
float AcceleratingSpeed(const SpeedCurve& curve, float t);

}  // namespace Tollerby::Systems
