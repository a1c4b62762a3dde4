/*
 * Writes JSON values as lines to one descriptor held for the object's lifetime, and reads such
 * files back. The constructor opens the file and repairs its tail. Both appends then build their
 * text with AddLine and hand it to WriteAll, which warns about a failure once. The reader opens
 * its own stream and shares no state with the writer.
 */
#include "platform/services/json_lines_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"

namespace engine::services {

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Opened for reading too, because the tail check below reads the last byte with pread.
    fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        log::Warn("event file {} cannot be opened ({}); those events are not kept", path_,
                  std::strerror(errno));
        reported_ = true;
        return;
    }
    // A line cut short by a crash gets its end here, so the next line starts on a line of its own.
    struct stat st {};
    char last = '\n';
    if (::fstat(fd_, &st) == 0 && st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 &&
        last != '\n')
        WriteAll("\n");
}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesFile::AddLine(std::string& text, const Json& value) {
    // Invalid UTF-8 in a text is replaced rather than failing the whole batch.
    text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    text += '\n';
}

bool JsonLinesFile::Append(const std::vector<Json>& values) {
    // Without a descriptor, an empty path counts as success since nothing was to be kept, while a
    // file that failed to open gives false.
    if (fd_ < 0) return path_.empty();
    std::string text;
    for (const Json& v : values) AddLine(text, v);
    return WriteAll(text);
}

bool JsonLinesFile::Append(const Json& value) {
    if (fd_ < 0) return path_.empty();
    std::string text;
    AddLine(text, value);
    return WriteAll(text);
}

bool JsonLinesFile::WriteAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!reported_) log::Warn("event file {} cannot be written ({})", path_, std::strerror(errno));
            reported_ = true;
            return false;
        }
        // write() may take only part of the text: if 60 of 100 bytes went out, the loop goes on
        // with the remaining 40.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::vector<Json> ReadJsonLines(const std::string& path, size_t* skipped) {
    std::vector<Json> out;
    size_t bad = 0;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // An empty line is neither a value nor counted as bad.
        if (line.empty()) continue;
        if (auto v = ParseJson(line))
            out.push_back(std::move(*v));
        else
            ++bad;
    }
    if (skipped) *skipped = bad;
    return out;
}

}  // namespace engine::services
