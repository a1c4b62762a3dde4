#include "platform/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>

namespace engine::log {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A line repeated within one window goes out kRepeatBurst times; the rest are counted and
// summed up in one line when the window ends, so a looping fault or a full disk cannot write
// millions of lines. Captures still see every line. The counts are written at the latest when
// the log is flushed (at the end of the run), and after kQuietSeconds of frames without a line.
constexpr int kRepeatBurst = 5;
constexpr double kRepeatWindowSeconds = 5.0;
constexpr double kQuietSeconds = 1.0;
constexpr size_t kTrackedLines = 256;

struct Repeats {
    double (*now)() = SteadySeconds;
    double windowStart = -1.0;
    std::unordered_map<std::string, std::pair<Level, int>> seen;  // line -> level, times this window
    // Frame time since the last line, counted by Tick while counts wait.
    double quietSeconds = 0.0;
};

struct State;
void EndWindow(State& s, double now);

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::vector<Capture*> captures;
    bool consoleEnabled = true;
    Repeats repeats;
    // Lines were held back this window and their counts are still to be written; read without
    // the lock by Tick, every frame.
    std::atomic<bool> countsWaiting{false};

    State() {
        console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        logger = std::make_shared<spdlog::logger>("ramblewick", console);
        // Plain text; Write() marks warnings and errors itself.
        logger->set_pattern("%v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
    // The end of the process: counts still waiting are written before the file closes.
    ~State() {
        std::lock_guard lock(mutex);
        EndWindow(*this, repeats.now());
        logger->flush();
    }
    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks;
        if (consoleEnabled) sinks.push_back(console);
        if (file) sinks.push_back(file);
        logger = std::make_shared<spdlog::logger>("ramblewick", sinks.begin(), sinks.end());
        logger->set_pattern("%v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

// The one log of the process, not of a world: it is stderr and one file, and worker threads
// (service transfers, background loads) write to it too, under its lock.
State& state() {
    static State s;
    return s;
}

void Emit(State& s, Level level, std::string_view message) {
    switch (level) {
        case Level::Info:
            s.logger->info("{}", message);
            break;
        case Level::Warning:
            s.logger->warn("warning: {}", message);
            break;
        case Level::Error:
            s.logger->error("error: {}", message);
            break;
    }
}

// Writes the summaries of the window that ended and starts a new one. Called under the lock.
void EndWindow(State& s, double now) {
    Repeats& r = s.repeats;
    for (const auto& [line, entry] : r.seen)
        if (entry.second > kRepeatBurst)
            Emit(s, entry.first,
                 fmt::format("(the line \"{}\" repeated {} more times in {:g} s)", line,
                             entry.second - kRepeatBurst, kRepeatWindowSeconds));
    r.seen.clear();
    r.windowStart = now;
    r.quietSeconds = 0.0;
    s.countsWaiting.store(false, std::memory_order_relaxed);
}
}  // namespace

void SetRepeatClockForTests(double (*now)()) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Repeats& r = s.repeats;
    r.now = now ? now : SteadySeconds;
    r.seen.clear();
    r.windowStart = -1.0;
    r.quietSeconds = 0.0;
    s.countsWaiting.store(false, std::memory_order_relaxed);
}

void Write(Level level, std::string_view message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Repeats& r = s.repeats;
    const double now = r.now();
    if (r.windowStart < 0.0 || now - r.windowStart >= kRepeatWindowSeconds || r.seen.size() >= kTrackedLines)
        EndWindow(s, now);
    r.quietSeconds = 0.0;
    auto [it, added] = r.seen.try_emplace(std::string(message), level, 0);
    if (++it->second.second <= kRepeatBurst)
        Emit(s, level, message);
    else
        s.countsWaiting.store(true, std::memory_order_relaxed);
    for (Capture* c : s.captures) {
        std::lock_guard clock(c->mutex_);
        c->lines_.push_back({level, std::string(message)});
    }
}

void Flush() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    EndWindow(s, s.repeats.now());
    s.logger->flush();
}

void Tick(double frameSeconds) {
    State& s = state();
    // Most frames: nothing held back, and no lock taken.
    if (!s.countsWaiting.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    Repeats& r = s.repeats;
    r.quietSeconds += frameSeconds;
    // Sixty frames of 1/60 s add up to a hair either side of a second.
    if (r.quietSeconds >= kQuietSeconds - 1e-9) EndWindow(s, r.now());
}

bool OpenLogFile(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    try {
        s.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    } catch (const std::exception&) {
        s.file.reset();
        s.Rebuild();
        return false;
    }
    s.Rebuild();
    return true;
}

void SetConsoleOutput(bool enabled) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
    s.Rebuild();
}

Capture::Capture() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

Capture::~Capture() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<Capture::Line> Capture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> Capture::Matching(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
    return out;
}

size_t Capture::CountErrors() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.level == Level::Error; }));
}

void Capture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine::log
