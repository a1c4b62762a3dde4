#pragma once
// Developer log lines: plain text, error level for error lines, to stderr and the data folder's log file.
//
// Everything goes through one spdlog logger so tests can capture what the game said.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Adds a log file (appended) beside stderr. Safe to call again to move the file.
bool OpenLogFile(const std::string& path);
// A line repeated more than a few times within a few seconds reaches stderr and the file only
// those few times, then as one line with the count: when the seconds are over and another line
// comes, after a second of frames without a line (Tick), or when the log is flushed, whichever
// is first. For tests: the clock those seconds are read from (null: the steady clock).
void SetRepeatClockForTests(double (*now)());
// Writes the counts of lines held back so far and flushes stderr and the file. The app calls it
// at the end of a run; the end of the process does it too.
void Flush();
// The frame driver's beat: `frameSeconds` of frame time passed. After a second of it without a
// line, the counts of lines held back are written. Cheap when nothing is held back (no lock).
void Tick(double frameSeconds);
// Turns the stderr output off or on (tests keep it quiet; lines still reach captures).
void SetConsoleOutput(bool enabled);

// Collects every line written while it lives; for tests.
class Capture {
public:
    struct Line {
        Level level;
        std::string text;
    };
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    // Lines whose text contains `needle`.
    std::vector<std::string> Matching(std::string_view needle) const;
    size_t CountErrors() const;
    void Clear();

private:
    friend void Write(Level, std::string_view);
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace engine::log
