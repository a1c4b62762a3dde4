#pragma once
// JSON for plain records and content files: nlohmann/json with member order preserved.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses `text`; on failure returns nullopt and sets `error` to "line L, column C: what".
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr);
// Reads and parses a file; on failure `error` names what went wrong (missing, or where it is malformed).
std::optional<Json> ReadJsonFile(const std::string& path, std::string* error = nullptr);
// Compact text: no whitespace, members in insertion order.
std::string ToCompactJson(const Json& value);

}  // namespace engine
