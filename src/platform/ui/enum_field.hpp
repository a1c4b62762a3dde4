/*
 * Matches a JSON integer or string against the caller's list of names and values, so a number
 * counts only if the list holds it.
 */
#pragma once
// Reading an authored enumeration by its name ("Filled") or its number (2).

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/json.hpp"

namespace engine::ui {

template <class E>
bool ReadEnum(const Json& j, E& out, std::initializer_list<std::pair<const char*, E>> names,
              std::string& err) {
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        for (const auto& [n, e] : names)
            if (static_cast<int64_t>(e) == v) return out = e, true;
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [n, e] : names)
            if (s == n) return out = e, true;
    }
    // Unlisted values and other JSON types, 2.0 included, end here; `out` keeps the value it had.
    err = "expected one of";
    for (const auto& [n, e] : names) err += std::string(" \"") + n + "\"";
    return false;
}

}  // namespace engine::ui
