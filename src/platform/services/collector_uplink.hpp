#pragma once
// Sends analytics records to the collector in batches, keeping every batch on disk until the
// collector accepts it.
//
// Records are appended to a journal (outbox/pending.jsonl) as they arrive. The journal is sealed
// into a numbered batch file when nothing else waits or when it holds a full batch; batches go
// out one at a time, oldest first, so the collector receives records in the order they were
// made. A batch file is deleted only after a 2xx answer. A failed upload (no answer, a time-out,
// 408, 429 or 5xx) is retried after a wait that doubles up to a maximum; batches left from an
// earlier run go out first. A batch the collector refuses outright (another 4xx) is moved to
// outbox/rejected/ so it cannot block the ones behind it.
//
// Every upload carries the batch's id, which stays the same on every retry: a collector that
// answered but whose answer was lost receives the batch again with the same id and can drop it.
// Runs on the main thread; only the transfer itself happens on the HTTP client's thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/json.hpp"
#include "platform/services/http_client.hpp"
#include "platform/services/json_lines_file.hpp"

namespace engine::services {

struct UplinkOptions {
    std::string outboxFolder;  // required
    std::string collectorUrl;  // required, http or https
    std::string collectorToken;
    double timeoutSeconds = 10.0;
    double retrySeconds = 5.0;
    double maxRetrySeconds = 300.0;
    int batchSize = 100;
};

class CollectorUplink : public std::enable_shared_from_this<CollectorUplink> {
public:
    // What the outbox holds at most; beyond it the oldest batches are dropped, with one line.
    static constexpr size_t kMaxOutboxBatches = 200;
    static constexpr uintmax_t kMaxOutboxBytes = 16u * 1024 * 1024;
    static std::shared_ptr<CollectorUplink> Create(UplinkOptions options, std::shared_ptr<HttpClient> http);
    CollectorUplink(const CollectorUplink&) = delete;
    CollectorUplink& operator=(const CollectorUplink&) = delete;

    // Main thread. The record is in the journal on disk when this returns.
    void Enqueue(const Json& record);
    // Main thread, once per frame: seals the journal when due and starts the next upload.
    void Pump(double nowSeconds);

    size_t waitingBatchCount() const { return batches_.size(); }
    size_t journalRecordCount() const { return journalCount_; }
    bool uploading() const { return inFlight_; }

private:
    CollectorUplink(UplinkOptions options, std::shared_ptr<HttpClient> http);
    struct Batch {
        uint64_t seq = 0;
        std::string id;
        std::string file;
    };

    void ScanOutbox();
    void TrimOutbox();
    void OpenJournal();
    void SealJournal();
    void StartUpload(double now);
    void OnUploaded(const Batch& batch, const HttpResponse& response);

    UplinkOptions options_;
    std::shared_ptr<HttpClient> http_;
    std::string journalPath_;
    std::unique_ptr<JsonLinesFile> journal_;
    size_t journalCount_ = 0;
    std::vector<Batch> batches_;  // oldest first
    uint64_t nextSeq_ = 1;
    std::string runToken_;
    bool inFlight_ = false;
    bool failing_ = false;
    double now_ = 0.0;
    double nextAttempt_ = 0.0;
    double retryDelay_ = 0.0;
};

}  // namespace engine::services
