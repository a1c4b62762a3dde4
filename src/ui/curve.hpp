#pragma once
// An authored curve: keys [[time, value], ...] in ascending time, eased between keys with a
// smooth step (flat at every key), held at the first and last value outside them.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/content/field_codec.hpp"

namespace Tollerby::Ui {

struct Curve {
    std::vector<glm::vec2> keys;

    float Evaluate(float t) const;
    // The time of the last key (0 without keys).
    float duration() const { return keys.empty() ? 0.0f : keys.back().x; }
};

}  // namespace Tollerby::Ui

namespace engine {
template <>
struct FieldCodec<Tollerby::Ui::Curve> {
    static bool Read(const Json& j, Tollerby::Ui::Curve& out, FieldContext& ctx, std::string& err);
};
}  // namespace engine
