#include "platform/os/install_id.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/log.hpp"

namespace engine::os {

namespace fs = std::filesystem;

namespace {

// Not a game draw: the id must differ between installs, so it comes from the system's entropy
// and never from the seeded game random.
std::string NewInstallId() {
    std::random_device entropy;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[entropy() & 15u];
    return id;
}

}  // namespace

bool IsInstallId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string LoadOrCreateInstallId(const std::string& dataFolder) {
    if (dataFolder.empty()) return NewInstallId();
    const fs::path file = fs::path(dataFolder) / "install_id";
    {
        std::ifstream in(file);
        std::string text;
        if (in && std::getline(in, text) && IsInstallId(text)) return text;
        if (in) log::Warn("{} does not hold an install id; a new one replaces it", file.string());
    }
    const std::string id = NewInstallId();
    // Written beside and renamed into place, so a crash never leaves half an id behind.
    const fs::path temp = fs::path(dataFolder) / ("install_id." + std::to_string(::getpid()) + ".tmp");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        log::Warn("the install id cannot be kept in {}; this run uses one of its own", dataFolder);
    }
    return id;
}

}  // namespace engine::os
