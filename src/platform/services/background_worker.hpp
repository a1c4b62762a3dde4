#pragma once
// One background thread that runs posted jobs in order. The thread starts with the first job,
// so an idle worker costs nothing. Destruction stops taking jobs, drops the ones not started and
// waits for the running one (jobs that block must watch stopping()).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::services {

class BackgroundWorker {
public:
    BackgroundWorker() = default;
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Safe from any thread; ignored once stopping.
    void Post(std::function<void()> job);
    // True once destruction began; long jobs poll it to give up early.
    const std::atomic<bool>& stopping() const { return stopping_; }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace engine::services
