#include "platform/content/json.hpp"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
// nlohmann reports a byte offset; turn it into line and column for people.
std::string Locate(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        if (error) {
            std::string what = e.what();
            // Keep only the human part after "parse error at ...: ".
            const size_t colon = what.find(": ", what.find("parse error"));
            if (colon != std::string::npos) what = what.substr(colon + 2);
            *error = Locate(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
        }
        return std::nullopt;
    }
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "file not found";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), error);
}

std::string ToCompactJson(const Json& value) {
    return value.dump();
}

}  // namespace engine
