/*
 * Reads an authored range from either of its two forms, min before max, stopping at the first
 * number that fails with that number's error.
 */
#include "game/range.hpp"

namespace engine {

bool FieldCodec<::Range>::Read(const Json& j, ::Range& out, FieldContext& ctx, std::string& err) {
    if (j.is_array() && j.size() == 2)
        return FieldCodec<float>::Read(j[0], out.min, ctx, err) &&
               FieldCodec<float>::Read(j[1], out.max, ctx, err);
    if (j.is_object() && j.contains("min") && j.contains("max"))
        return FieldCodec<float>::Read(j["min"], out.min, ctx, err) &&
               FieldCodec<float>::Read(j["max"], out.max, ctx, err);
    // Reached by other shapes, such as an array of three or an object without "max".
    err = "a range is [min, max] or {\"min\": ..., \"max\": ...}";
    return false;
}

}  // namespace engine
