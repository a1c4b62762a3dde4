/*
 * Feeds one thread from a queue: Post adds a job and wakes Run, which takes jobs from the front.
 * The mutex guards the queue and the lazy start of the thread.
 */
#include "platform/services/background_worker.hpp"

namespace engine::services {

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !job) return;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundWorker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a job may itself call Post without deadlocking.
        job();
    }
}

}  // namespace engine::services
