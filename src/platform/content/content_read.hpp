#pragma once
// Typed reads of optional members in authored content (models, materials, icons, UI components,
// clips, animators). Nothing here throws: a member of the wrong type is one developer error line
// naming the file, the member and the type expected, and the caller's default stands.

#include <string>
#include <string_view>

#include "platform/content/json.hpp"

namespace engine {

// `object[key]` read as T, or `fallback` when the member is absent (silently), when `object` is
// not an object, or when the member has the wrong type or is out of T's range (with one line that
// starts with `where`, usually the file and the place in it). T is bool, int, int64_t, float,
// double or std::string.
template <class T>
T ReadMemberOr(const Json& object, std::string_view key, T fallback, std::string_view where);

// A JSON number as a float; false for anything else. Numbers beyond the float range read as
// infinity, explicitly (a plain conversion would be undefined); readers that need finite values
// (block positions) check for it.
bool NumberAsFloat(const Json& j, float& out);
// The same conversion for a number already read as a double.
float DoubleAsFloat(double v);

}  // namespace engine
