/*
 * Moves records through stages on disk: appended to the journal, sealed by a rename into a
 * numbered batch file, and deleted once the collector accepts them. batches_ mirrors the batch
 * files in sequence order, and uploads work on its front entry. Enqueue fills the journal, Pump
 * decides when to seal and send, and OnUploaded settles the batch and sets the time of the next
 * attempt. inFlight_ is set before a send and cleared by its answer, which keeps uploads to one at
 * a time.
 */
#include "platform/services/collector_uplink.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/core/log.hpp"

namespace engine::services {

namespace fs = std::filesystem;

namespace {

// Decides between waiting and giving up on a batch that was not accepted: a 503 keeps it at the
// front for another try, a 404 does not.
bool Retryable(const HttpResponse& r) {
    return !r.transferred || r.status == 408 || r.status == 429 || r.status >= 500;
}

// Sixteen random hex digits. Numbering starts at 1 again when a run finds no batch files, so this
// token is what keeps the ids of different runs apart.
std::string RandomToken() {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> nibble(0, 15);
    std::string token;
    for (int i = 0; i < 16; ++i) token += "0123456789abcdef"[nibble(device)];
    return token;
}

// "batch-000000000012-0123456789abcdef.jsonl" -> 12 and "000000000012-0123456789abcdef".
bool ParseBatchName(const std::string& name, uint64_t& seq, std::string& id) {
    constexpr std::string_view prefix = "batch-", suffix = ".jsonl";
    // The name must be longer than prefix and suffix together (12 characters), so "batch-.jsonl"
    // with nothing between them is refused before substr.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    id = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dash = id.find('-');
    if (dash == 0 || dash == std::string::npos) return false;
    try {
        seq = std::stoull(id.substr(0, dash));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<CollectorUplink> CollectorUplink::Create(UplinkOptions options,
                                                         std::shared_ptr<HttpClient> http) {
    return std::shared_ptr<CollectorUplink>(new CollectorUplink(std::move(options), std::move(http)));
}

CollectorUplink::CollectorUplink(UplinkOptions options, std::shared_ptr<HttpClient> http)
    : options_(std::move(options)), http_(std::move(http)), runToken_(RandomToken()) {
    // Enqueue casts the size to size_t, where a negative value would become a huge limit that no
    // journal reaches.
    options_.batchSize = std::max(1, options_.batchSize);
    retryDelay_ = options_.retrySeconds;
    std::error_code ec;
    fs::create_directories(options_.outboxFolder, ec);
    journalPath_ = (fs::path(options_.outboxFolder) / "pending.jsonl").string();
    ScanOutbox();
    TrimOutbox();
    OpenJournal();
    // Records an earlier run left unsealed are counted too; with a count of 0 SealJournal would
    // pass over them.
    journalCount_ = ReadJsonLines(journalPath_).size();
}

void CollectorUplink::ScanOutbox() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(options_.outboxFolder, ec)) {
        Batch b;
        if (!entry.is_regular_file(ec) || !ParseBatchName(entry.path().filename().string(), b.seq, b.id))
            continue;
        b.file = entry.path().string();
        batches_.push_back(std::move(b));
    }
    // Directory iteration has no defined order, while uploads and trimming rely on the oldest
    // batch being first. Numbering then continues after the highest one found: batches 12 and 15
    // make the next one 16.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.seq < b.seq; });
    if (!batches_.empty()) nextSeq_ = batches_.back().seq + 1;
}

void CollectorUplink::TrimOutbox() {
    // A collector that never answers must not let the outbox fill the disk: beyond the limits the
    // oldest batches go (never the one being uploaded).
    std::error_code ec;
    uintmax_t bytes = 0;
    for (const Batch& b : batches_) {
        const uintmax_t size = fs::file_size(b.file, ec);
        if (!ec) bytes += size;
    }
    // The batch being uploaded is at index 0, so trimming starts behind it: with 201 batches and
    // an upload running, the entry at index 1 goes.
    const size_t first = inFlight_ ? 1 : 0;
    size_t dropped = 0;
    while (batches_.size() > first && (batches_.size() > kMaxOutboxBatches || bytes > kMaxOutboxBytes)) {
        const uintmax_t size = fs::file_size(batches_[first].file, ec);
        if (!ec) bytes -= std::min(bytes, size);
        fs::remove(batches_[first].file, ec);
        batches_.erase(batches_.begin() + static_cast<std::ptrdiff_t>(first));
        ++dropped;
    }
    if (dropped)
        log::Warn(
            "events: the outbox is full ({} batches, {} bytes at most); the {} oldest batches were dropped",
            kMaxOutboxBatches, kMaxOutboxBytes, dropped);
}

void CollectorUplink::OpenJournal() {
    journal_ = std::make_unique<JsonLinesFile>(journalPath_);
}

void CollectorUplink::Enqueue(const Json& record) {
    // Only a record that was really appended counts towards the batch. The limit is checked either
    // way, so a seal that failed earlier is tried again here.
    if (journal_->Append(record)) ++journalCount_;
    if (journalCount_ >= static_cast<size_t>(options_.batchSize)) SealJournal();
}

void CollectorUplink::SealJournal() {
    if (journalCount_ == 0) return;
    Batch b;
    b.seq = nextSeq_++;
    b.id = fmt::format("{:012}-{}", b.seq, runToken_);
    b.file = (fs::path(options_.outboxFolder) / ("batch-" + b.id + ".jsonl")).string();
    journal_.reset();  // closed before the rename, so no later line lands in the sealed batch
    std::error_code ec;
    fs::rename(journalPath_, b.file, ec);
    // The records are still in the journal and journalCount_ keeps its value, so a later Enqueue
    // or Pump seals them under a new number; the unused number leaves a harmless gap.
    if (ec) {
        log::Warn("events: the outbox journal cannot be sealed ({}); it is retried later", ec.message());
        OpenJournal();
        return;
    }
    OpenJournal();
    journalCount_ = 0;
    batches_.push_back(std::move(b));
    TrimOutbox();
}

void CollectorUplink::Pump(double nowSeconds) {
    now_ = nowSeconds;
    // A batch being uploaded still counts as waiting, so meanwhile new records gather in the
    // journal instead of becoming many tiny batches.
    if (batches_.empty()) SealJournal();
    if (!inFlight_ && !batches_.empty() && now_ >= nextAttempt_) StartUpload(now_);
}

void CollectorUplink::StartUpload(double /*now*/) {
    while (!batches_.empty()) {
        const Batch& b = batches_.front();
        size_t skipped = 0;
        std::vector<Json> records = ReadJsonLines(b.file, &skipped);
        if (skipped) log::Warn("events: {} unreadable lines skipped in batch {}", skipped, b.id);
        if (!records.empty()) {
            Json body = Json::object();
            body["batchId"] = b.id;
            body["events"] = std::move(records);
            HttpRequest request;
            request.method = HttpRequest::Method::Post;
            request.url = options_.collectorUrl;
            // Invalid UTF-8 in a record is replaced, since the default handler would throw here
            // and the batch could never leave.
            request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
            request.headers.push_back("Content-Type: application/json");
            if (!options_.collectorToken.empty())
                request.headers.push_back("Authorization: Bearer " + options_.collectorToken);
            request.timeoutSeconds = options_.timeoutSeconds;
            request.connectTimeoutSeconds = std::min(options_.timeoutSeconds, 5.0);
            request.maxResponseBytes = 64 * 1024;
            inFlight_ = true;
            // The answer may come after the uplink is gone; the weak pointer then ignores it and
            // the file waits for the next run. The batch is copied because batches_ can grow and
            // move its entries during the upload.
            std::weak_ptr<CollectorUplink> weak = weak_from_this();
            http_->Send(std::move(request), [weak, batch = b](const HttpResponse& response) {
                if (auto self = weak.lock()) self->OnUploaded(batch, response);
            });
            return;
        }
        // Nothing left to send in it (empty or wholly unreadable).
        std::error_code ec;
        fs::remove(b.file, ec);
        batches_.erase(batches_.begin());
    }
}

void CollectorUplink::OnUploaded(const Batch& batch, const HttpResponse& response) {
    inFlight_ = false;
    auto it =
        std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.seq == batch.seq; });
    if (response.accepted()) {
        std::error_code ec;
        fs::remove(batch.file, ec);
        if (it != batches_.end()) batches_.erase(it);
        if (failing_)
            log::Info("events: collector at {} reachable again; {} batches waiting",
                      RedactedUrl(options_.collectorUrl), batches_.size());
        failing_ = false;
        retryDelay_ = options_.retrySeconds;
        // Zero lets the next Pump send the following batch without a wait.
        nextAttempt_ = 0.0;
        return;
    }
    if (Retryable(response)) {
        if (!failing_)
            log::Warn(
                "events: collector at {} did not take a batch ({}); events are kept on disk and sent later",
                RedactedUrl(options_.collectorUrl), response.Describe());
        failing_ = true;
        // Counted from the time of the latest Pump. With the default options the waits are 5, 10,
        // 20, 40, 80, 160 and then 300 seconds, as 320 is over the maximum.
        nextAttempt_ = now_ + retryDelay_;
        retryDelay_ = std::min(retryDelay_ * 2.0, options_.maxRetrySeconds);
        return;
    }
    // ScanOutbox takes only regular files directly in the outbox, so a batch moved into this
    // subfolder is not picked up by a later run.
    const fs::path rejected = fs::path(options_.outboxFolder) / "rejected";
    std::error_code ec;
    fs::create_directories(rejected, ec);
    fs::rename(batch.file, rejected / fs::path(batch.file).filename(), ec);
    if (ec) fs::remove(batch.file, ec);
    if (it != batches_.end()) batches_.erase(it);
    log::Error("events: collector at {} refused batch {} ({}); it is kept in {}",
               RedactedUrl(options_.collectorUrl), batch.id, response.Describe(), rejected.string());
}

}  // namespace engine::services
