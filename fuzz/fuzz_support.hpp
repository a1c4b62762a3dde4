#pragma once
// Shared by the fuzz targets: a quiet log and a scratch content folder per process.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of its own for this process (several fuzzers may run side by side), emptied on request.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        engine::log::SetConsoleOutput(false);
        auto d = std::filesystem::temp_directory_path() / ("ramblewick-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return d;
    }();
    return dir;
}

inline std::string WriteFile(const std::filesystem::path& relative, const std::string& text) {
    const std::filesystem::path path = Scratch() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path.string();
}

// Splits the input at lines of "---", so one input can hold several files.
inline std::vector<std::string> Parts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t cut = text.find("\n---\n", start);
        parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) return parts;
        start = cut + 5;
    }
}

}  // namespace fuzz
