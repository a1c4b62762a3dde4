#pragma once
// An authored curve: keys [[x, y], ...] in rising x, read by straight lines between them and
// held flat beyond the first and the last. No keys read as 0.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/content/field_codec.hpp"

namespace Tollerby {

struct KeyCurve {
    std::vector<glm::vec2> keys;

    float Evaluate(float x) const;
};

}  // namespace Tollerby

namespace engine {
template <>
struct FieldCodec<Tollerby::KeyCurve> {
    static bool Read(const Json& j, Tollerby::KeyCurve& out, FieldContext& ctx, std::string& err);
};
}  // namespace engine
