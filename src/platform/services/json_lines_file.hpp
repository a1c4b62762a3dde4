#pragma once
// An append-only file of JSON lines. Each Append is one write() of whole lines to a descriptor
// opened with O_APPEND, so what was written before is never rewritten or truncated, and a crash
// can at worst leave the last line cut short (readers skip a line that does not parse).
//
// There is no buffer in the process: a line is in the operating system once Append returns.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.hpp"

namespace engine::services {

class JsonLinesFile {
public:
    // Creates the file (and its folder) when missing. An empty path keeps nothing.
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Appends each value as one line, in order, in a single write. False when the file cannot
    // be written (reported once per run with the file's path).
    bool Append(const std::vector<Json>& values);
    bool Append(const Json& value);

    const std::string& path() const { return path_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    // `value` as one line at the end of `text`.
    static void AddLine(std::string& text, const Json& value);
    bool WriteAll(std::string_view text);

    std::string path_;
    int fd_ = -1;
    bool reported_ = false;
};

// Every line of the file that parses as JSON, in order; lines that do not parse are counted.
std::vector<Json> ReadJsonLines(const std::string& path, size_t* skipped = nullptr);

}  // namespace engine::services
