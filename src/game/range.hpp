#pragma once
// An authored random range: Choose returns a uniform random float in [min, max]. Authored as
// [min, max] or {"min": ..., "max": ...}.

#include "platform/content/field_codec.hpp"
#include "platform/core/random.hpp"

struct Range {
    float min = 0.0f;
    float max = 0.0f;

    float Choose(engine::Random& random) const { return random.Range(min, max); }
};

namespace engine {
template <>
struct FieldCodec<::Range> {
    static bool Read(const Json& j, ::Range& out, FieldContext& ctx, std::string& err);
};
}  // namespace engine
