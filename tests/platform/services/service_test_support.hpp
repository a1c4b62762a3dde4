#pragma once
// Helpers shared by the service tests: a fresh temporary folder, and waiting (in real time, with
// a generous limit) for work that finishes on another thread and is posted back.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/services/main_thread_dispatcher.hpp"

namespace testing_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("ramblewick-services-" + std::to_string(::getpid())) / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    std::string operator/(const std::string& leaf) const { return (path_ / leaf).string(); }

private:
    std::filesystem::path path_;
};

// Calls `step` (which drains and pumps) until `done` holds or `limitSeconds` of real time pass.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double limitSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline bool DrainUntil(engine::services::MainThreadDispatcher& dispatcher, const std::function<bool()>& done,
                       double limitSeconds = 10.0) {
    return StepUntil([&] { dispatcher.Drain(); }, done, limitSeconds);
}

}  // namespace testing_support
