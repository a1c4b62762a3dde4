#include "platform/app/data_folder_lock.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The holder's pid as it wrote it; empty when the file holds nothing readable yet (the holder
// may be between its lock and its write).
std::string HolderPid(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    for (const char c : pid)
        if (c < '0' || c > '9') return {};
    return pid;
}

}  // namespace

DataFolderLock::Attempt DataFolderLock::Acquire(const std::string& folder) {
    Attempt attempt;
    const std::string path = FileIn(folder);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        attempt.problem = fmt::format("its lock file {} cannot be made: {}", path, std::strerror(errno));
        return attempt;
    }
    // Each open has a lock of its own, so two games in one process are kept apart as well as two
    // processes are.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            attempt.inUse = true;
            const std::string pid = HolderPid(fd);
            attempt.problem = pid.empty() ? std::string("another ramblewick is running on it")
                                          : fmt::format("another ramblewick (pid {}) is running on it", pid);
        } else {
            attempt.problem =
                fmt::format("its lock file {} cannot be locked: {}", path, std::strerror(error));
        }
        ::close(fd);
        return attempt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only the message of a second game reads this; a failed write changes nothing else.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    attempt.lock.reset(new DataFolderLock(fd));
    return attempt;
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock. The file stays: were it removed, a second game
    // that opened the old file a moment before could lock that one while a third made and
    // locked a new one, and both would run.
    ::close(fd_);
}

}  // namespace engine
