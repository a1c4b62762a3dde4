#pragma once
// JSON for plain records and content files: nlohmann/json with member order preserved.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused: walks of a document recurse.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; never throws. Malformed text, a number beyond the range of a double and nesting
// deeper than kMaxJsonDepth all fail the same way.
// On failure returns nullopt and sets `error` to "line L, column C: what".
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr);
// Reads and parses a file; on failure `error` names what went wrong (missing, a folder, binary,
// or where it is malformed).
std::optional<Json> ReadJsonFile(const std::string& path, std::string* error = nullptr);
// Reads a content file's text; false with `error` for a missing file, a folder or a binary file.
bool ReadContentText(const std::string& path, std::string& text, std::string* error = nullptr);
// Compact text: no whitespace, members in insertion order.
std::string ToCompactJson(const Json& value);

}  // namespace engine
