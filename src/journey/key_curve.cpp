/*
 * Finds the two keys around x and blends their y values, and reads such a curve from JSON,
 * refusing keys whose x falls.
 */
#include "journey/key_curve.hpp"

#include <algorithm>

namespace Tollerby {

float KeyCurve::Evaluate(float x) const {
    if (keys.empty()) return 0.0f;
    if (x <= keys.front().x) return keys.front().y;
    if (x >= keys.back().x) return keys.back().y;
    const auto upper = std::upper_bound(keys.begin(), keys.end(), x,
                                        [](float value, const glm::vec2& key) { return value < key.x; });
    // Strictly between the end keys, upper has a key on both sides: (0, 0) and (2, 10) at x = 0.5
    // give 0 + 10 * 0.5 / 2 = 2.5.
    const glm::vec2 a = *(upper - 1), b = *upper;
    return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
}

}  // namespace Tollerby

namespace engine {

bool FieldCodec<Tollerby::KeyCurve>::Read(const Json& j, Tollerby::KeyCurve& out, FieldContext& ctx,
                                          std::string& err) {
    if (!FieldCodec<std::vector<glm::vec2>>::Read(j, out.keys, ctx, err)) {
        err = "a curve is [[x, y], ...]: " + err;
        return false;
    }
    // Equal x passes and makes a step; between the end keys Evaluate takes the later y there.
    for (size_t i = 1; i < out.keys.size(); ++i)
        if (out.keys[i].x < out.keys[i - 1].x) {
            err = "curve keys must rise in x (key " + std::to_string(i) + ")";
            return false;
        }
    return true;
}

}  // namespace engine
