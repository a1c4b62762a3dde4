/*
 * Samples an eased curve and reads its keys from JSON, refusing descending times because the
 * binary search in Evaluate needs them sorted.
 */
#include "ui/curve.hpp"

#include <algorithm>

namespace Tollerby::Ui {

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    // Finds the first key later than t; of keys sharing a time, the last becomes `a`, which makes
    // a jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const glm::vec2& k) { return time < k.x; });
    const glm::vec2 a = *(next - 1), b = *next;
    const float span = b.x - a.x;
    const float u = span > 0.0f ? (t - a.x) / span : 1.0f;
    // From (0, 0) to (1, 10), t = 0.25 gives 1.5625.
    return a.y + (b.y - a.y) * (u * u * (3.0f - 2.0f * u));
}

}  // namespace Tollerby::Ui

namespace engine {

bool FieldCodec<Tollerby::Ui::Curve>::Read(const Json& j, Tollerby::Ui::Curve& out, FieldContext& ctx,
                                           std::string& err) {
    std::vector<glm::vec2> keys;
    if (!FieldCodec<std::vector<glm::vec2>>::Read(j, keys, ctx, err)) return false;
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].x < keys[i - 1].x) {
            err = "key " + std::to_string(i) + " comes before the key ahead of it";
            return false;
        }
    // Assigned only after the check, so a refused curve leaves `out` untouched.
    out.keys = std::move(keys);
    return true;
}

}  // namespace engine
