#include "platform/content/json.hpp"

#include <cstring>
#include <filesystem>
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

// The byte at which `text` first opens more than kMaxJsonDepth arrays or objects, or npos.
// Strings are skipped so brackets inside them do not count. Malformed text is left to the parser.
size_t FindTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return std::string::npos;
}

// "[json.exception.out_of_range.406] number overflow parsing '1e400'" -> the part after "] ".
std::string HumanPart(const std::string& what) {
    const size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}
}  // namespace

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
    // The parser itself keeps its own stack, but everything that walks a parsed document
    // (templates, printing, copies) recurses: refuse what would overflow it before parsing.
    if (const size_t deep = FindTooDeep(text); deep != std::string::npos) {
        if (error)
            *error = Locate(text, deep) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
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
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e400") ends up here; it is bad text like any other.
        if (error) *error = HumanPart(e.what());
        return std::nullopt;
    }
}

bool ReadContentText(const std::string& path, std::string& text, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "file not found";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = std::move(ss).str();
    if (!text.empty() && text.front() == '\0') {
        if (error) *error = "starts with a NUL byte (not a text file)";
        return false;
    }
    return true;
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadContentText(path, text, error)) return std::nullopt;
    return ParseJson(text, error);
}

std::string ToCompactJson(const Json& value) {
    // Text that came from outside (a file name, a device string) may not be UTF-8: print it with
    // replacement characters instead of refusing the whole record.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
