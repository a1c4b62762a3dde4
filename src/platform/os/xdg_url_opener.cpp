#include "platform/os/xdg_url_opener.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/os/address_policy.hpp"

namespace engine::os {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Between fork and exec only async-signal-safe calls are made: the game has other threads,
// and a lock one of them held at the fork would never be released in the child.
[[noreturn]] void ExecOpener(const char* path, char* const argv[], int errorPipe) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        if (devNull != STDIN_FILENO) ::close(devNull);
    }
    // The browser the opener starts must not inherit the game's database or log files; the
    // error pipe is close-on-exec already and stays usable until the exec.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(path, argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

std::string XdgUrlOpener::FindProgram(const std::string& program, const std::string& searchPath) {
    if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string();
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        if (end > start) {
            const std::string candidate = searchPath.substr(start, end - start) + "/" + program;
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

OpenResult XdgUrlOpener::Launch(const std::string& address) {
    const char* pathEnv = std::getenv("PATH");
    const std::string path = FindProgram(program_, pathEnv ? pathEnv : "");
    if (path.empty()) {
        log::Warn("cannot open '{}': the desktop opener '{}' is not installed (not found on PATH)",
                  LoggableAddress(address), program_);
        return OpenResult::NoOpener;
    }
    // Everything the child needs is made before the fork.
    std::string arg0 = program_, arg1 = address;
    std::vector<char*> argv{arg0.data(), arg1.data(), nullptr};

    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        log::Warn("cannot open '{}': no pipe for the opener ({})", LoggableAddress(address),
                  std::strerror(errno));
        return OpenResult::Failed;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        log::Warn("cannot open '{}': fork failed ({})", LoggableAddress(address), std::strerror(error));
        return OpenResult::Failed;
    }
    if (child == 0) {
        // The middle process starts the opener and leaves at once, so the opener belongs to
        // init and the game never has to reap it.
        ::close(errorPipe[0]);
        const pid_t opener = ::fork();
        if (opener == 0) ExecOpener(path.c_str(), argv.data(), errorPipe[1]);
        if (opener < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t n = ::write(errorPipe[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(errorPipe[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe reads empty once the opener has exec'd (its end closes on exec), or holds the
    // error of the fork or exec that failed.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        log::Warn("cannot open '{}': {} could not be started ({})", LoggableAddress(address), path,
                  std::strerror(error));
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

}  // namespace engine::os
