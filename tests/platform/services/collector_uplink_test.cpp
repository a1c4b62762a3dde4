/*
 * Drives a CollectorUplink against a loopback HTTP server and checks that records are neither
 * lost, repeated nor reordered. Records go into a journal, are sealed into batch files when enough
 * have gathered, and leave the disk after the collector accepts them. Time is simulated: tests
 * pass their own clock value to Pump, while the HTTP traffic itself is real and its results arrive
 * through the dispatcher. A new uplink on the same outbox folder plays the next run of the game.
 */
#include "platform/services/collector_uplink.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/log.hpp"
#include "platform/services/loopback_http_server.hpp"
#include "platform/services/service_test_support.hpp"

using engine::Json;
using engine::services::CollectorUplink;
using engine::services::HttpClient;
using engine::services::MainThreadDispatcher;
using engine::services::UplinkOptions;
using testing_support::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

// The collector: answers with `status` and keeps the batches it accepted.
struct Collector {
    // Atomic because a test changes it while the server may be answering a request.
    std::atomic<int> status{200};
    std::mutex mutex;
    std::vector<Json> accepted;  // batch bodies, in arrival order
    // Declared last, so it is built after the members its handler uses and destroyed before them.
    // An answer outside 200 to 299 keeps nothing, so a refused attempt cannot pass for a delivery.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) {
        const int s = status.load();
        if (s >= 200 && s < 300) {
            std::lock_guard lock(mutex);
            accepted.push_back(Json::parse(r.body));
        }
        return LoopbackHttpServer::Reply{s, "{}"};
    }};

    // Flattens the batches into one list of numbers, which lets a test check for loss, repeats and
    // order with a single comparison against Range.
    std::vector<int> AcceptedNumbers() {
        std::lock_guard lock(mutex);
        std::vector<int> out;
        for (const Json& batch : accepted)
            for (const Json& e : batch["events"]) out.push_back(e["n"].get<int>());
        return out;
    }
};

struct UplinkFixture : ::testing::Test {
    testing_support::TempFolder folder{"uplink"};
    Collector collector;
    std::shared_ptr<MainThreadDispatcher> dispatcher = std::make_shared<MainThreadDispatcher>();
    // Needs the dispatcher, so it must stay below it: members are initialised in order of
    // declaration.
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(dispatcher);
    double now = 0.0;

    void SetUp() override { ASSERT_TRUE(collector.server.Start()); }

    // The collector's address, port included, is fixed here. A test that stops the server must
    // therefore start it again on the same port, or the uplink would never find it.
    std::shared_ptr<CollectorUplink> MakeUplink(int batchSize = 100, double retrySeconds = 1.0) {
        UplinkOptions o;
        o.outboxFolder = folder / "outbox";
        o.collectorUrl = collector.server.Url("/v1/events");
        o.collectorToken = "s3cret-token";
        o.timeoutSeconds = 2.0;
        o.retrySeconds = retrySeconds;
        o.maxRetrySeconds = 4.0;
        o.batchSize = batchSize;
        return CollectorUplink::Create(o, http);
    }
    static void Enqueue(CollectorUplink& u, int from, int to) {
        for (int n = from; n < to; ++n) u.Enqueue(Json{{"n", n}});
    }
    // Frames of one second each until `done`.
    bool Run(CollectorUplink& u, const std::function<bool()>& done) {
        // Draining first lets a finished request reach the uplink before Pump decides what to send
        // next. The clock moves one second per step without any real waiting, so retry delays pass
        // quickly.
        return testing_support::StepUntil(
            [&] {
                dispatcher->Drain();
                u.Pump(now += 1.0);
            },
            done);
    }
    bool RunUntilDelivered(CollectorUplink& u, size_t count) {
        // The collector stores a batch before the uplink has handled the answer. Waiting for
        // uploading() to end as well keeps later checks of the disk from running too early.
        return Run(u, [&] { return collector.AcceptedNumbers().size() >= count && !u.uploading(); });
    }
    size_t FilesOnDisk() {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder / "outbox"))
            if (e.path().filename().string().rfind("batch-", 0) == 0) ++n;
        return n;
    }
    // Every record in the outbox (sealed batches in order, then the journal).
    std::vector<int> RecordsOnDisk() {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(folder / "outbox"))
            if (e.path().filename().string().rfind("batch-", 0) == 0) files.push_back(e.path().string());
        // A directory is listed in no particular order, so the names are sorted to put the batches
        // in sequence. The journal is added after the sort because its records are newer than the
        // sealed ones.
        std::sort(files.begin(), files.end());
        files.push_back(folder / "outbox/pending.jsonl");
        std::vector<int> out;
        for (const auto& f : files)
            for (const Json& r : engine::services::ReadJsonLines(f)) out.push_back(r["n"].get<int>());
        return out;
    }
    // The end is left out: Range(0, 3) holds 0, 1 and 2, matching the numbers Enqueue gives for
    // the same bounds.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int n = from; n < to; ++n) v.push_back(n);
        return v;
    }
};

}  // namespace

TEST_F(UplinkFixture, RecordsReachTheCollectorInOrderInBoundedBatchesAndLeaveTheDisk) {
    auto uplink = MakeUplink(/*batchSize=*/40);
    Enqueue(*uplink, 0, 100);
    // 100 records make two full batches of 40, and the last 20 must go out too although they never
    // fill a batch.
    ASSERT_TRUE(RunUntilDelivered(*uplink, 100));
    EXPECT_EQ(collector.AcceptedNumbers(), Range(0, 100));
    for (const Json& batch : collector.accepted) EXPECT_LE(batch["events"].size(), 40u);
    const auto requests = collector.server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer s3cret-token");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(FilesOnDisk(), 0u);
    EXPECT_EQ(uplink->journalRecordCount(), 0u);
}

TEST_F(UplinkFixture, WithTheCollectorDownRecordsStayOnDiskAndArriveOnceWhenItIsBack) {
    engine::log::Capture capture;
    auto uplink = MakeUplink(/*batchSize=*/4);
    const uint16_t port = collector.server.port();
    collector.server.Stop();
    Enqueue(*uplink, 0, 10);
    // Several attempts fail; nothing may be lost meanwhile.
    for (int i = 0; i < 30; ++i) {
        // Lets the running attempt finish before time moves on, so that each Pump sees the outcome
        // of the one before.
        testing_support::StepUntil([&] { dispatcher->Drain(); }, [&] { return !uplink->uploading(); });
        uplink->Pump(now += 1.0);
    }
    EXPECT_EQ(RecordsOnDisk(), Range(0, 10)) << "two full batches of 4, and 2 in the journal";
    EXPECT_EQ(FilesOnDisk(), 2u);
    // The journal still holds 8 and 9, so these two records complete a third batch of 4.
    Enqueue(*uplink, 10, 12);

    ASSERT_TRUE(collector.server.Start(port));
    ASSERT_TRUE(RunUntilDelivered(*uplink, 12));
    EXPECT_EQ(collector.AcceptedNumbers(), Range(0, 12)) << "each record once, in order";
    EXPECT_EQ(FilesOnDisk(), 0u);
    // One line when it went down, one when it came back; none per retry, none with the token.
    EXPECT_EQ(capture.Matching("did not take a batch").size(), 1u);
    EXPECT_EQ(capture.Matching("reachable again").size(), 1u);
    EXPECT_TRUE(capture.Matching("s3cret").empty());
    EXPECT_TRUE(capture.Matching("/v1/events").empty()) << "addresses are logged without their path";
}

TEST_F(UplinkFixture, AnErrorAnswerIsRetriedWithTheSameBatchIdAndAWaitThatDoubles) {
    auto uplink = MakeUplink(/*batchSize=*/100, /*retrySeconds=*/1.0);
    collector.status = 503;
    Enqueue(*uplink, 0, 3);
    std::vector<double> attemptsAt;
    // Steps the fixture's own clock by a quarter of a second, which a double holds exactly, so the
    // attempt times can be compared for equality. If uploading() is true right after Pump, an
    // attempt began at that moment; it is finished before the clock moves. The next attempt after
    // 7 would come at 11, beyond the loop.
    for (now = 0.0; now <= 10.0; now += 0.25) {
        uplink->Pump(now);
        if (!uplink->uploading()) continue;
        attemptsAt.push_back(now);
        ASSERT_TRUE(
            testing_support::StepUntil([&] { dispatcher->Drain(); }, [&] { return !uplink->uploading(); }));
    }
    EXPECT_EQ(attemptsAt, (std::vector<double>{0.0, 1.0, 3.0, 7.0}))
        << "waits of 1, 2, then 4 s (the maximum)";

    // The loop left the clock at 10.25, so the first frame of the run below is at 11.25, when the
    // 4 second wait that began at 7 is over.
    collector.status = 200;
    ASSERT_TRUE(RunUntilDelivered(*uplink, 3));
    std::set<std::string> ids;
    // The server lists the failed requests as well, so the ids of all attempts are compared, not
    // only that of the accepted one.
    for (const auto& r : collector.server.requests())
        ids.insert(Json::parse(r.body)["batchId"].get<std::string>());
    EXPECT_EQ(ids.size(), 1u) << "a retried batch keeps its id, so the collector can drop a repeat";
    EXPECT_EQ(collector.AcceptedNumbers(), Range(0, 3));
}

TEST_F(UplinkFixture, BatchesLeftByAnEarlierRunGoFirstThenTheJournalThenNewRecords) {
    const uint16_t port = collector.server.port();
    collector.server.Stop();
    {
        auto first = MakeUplink(/*batchSize=*/5);
        Enqueue(*first, 0, 5);  // sealed: a full batch
        Enqueue(*first, 5, 8);  // still in the journal when the run ends
        first->Pump(now += 1.0);
        // The failed attempt has to end before the first uplink is let go, so that it cannot reach
        // into the second run.
        testing_support::StepUntil([&] { dispatcher->Drain(); }, [&] { return !first->uploading(); });
    }
    ASSERT_TRUE(collector.server.Start(port));
    auto second = MakeUplink(/*batchSize=*/5);
    EXPECT_EQ(second->waitingBatchCount(), 1u);
    EXPECT_EQ(second->journalRecordCount(), 3u);
    // Three records from the journal and these two make a full batch of 5, mixing both runs.
    Enqueue(*second, 8, 10);
    ASSERT_TRUE(RunUntilDelivered(*second, 10));
    EXPECT_EQ(collector.AcceptedNumbers(), Range(0, 10));
}

TEST_F(UplinkFixture, ARefusedBatchIsSetAsideAndTheOnesBehindItStillGo) {
    engine::log::Capture capture;
    auto uplink = MakeUplink(/*batchSize=*/2);
    collector.status = 400;
    Enqueue(*uplink, 0, 2);
    // The status may change only after the first batch has its 400. Switching earlier could let
    // that batch be accepted.
    ASSERT_TRUE(Run(*uplink, [&] { return collector.server.requestCount() == 1 && !uplink->uploading(); }));
    collector.status = 200;
    Enqueue(*uplink, 2, 4);
    // Counts accepted records only, so 2 means the second batch; the first was answered but never
    // kept.
    ASSERT_TRUE(RunUntilDelivered(*uplink, 2));
    EXPECT_EQ(collector.AcceptedNumbers(), Range(2, 4));
    EXPECT_EQ(capture.CountErrors(), 1u);
    size_t rejected = 0;
    for (const auto& e : fs::directory_iterator(folder / "outbox/rejected")) {
        ++rejected;
        // The file set aside still holds both of its records.
        EXPECT_EQ(engine::services::ReadJsonLines(e.path().string()).size(), 2u);
    }
    EXPECT_EQ(rejected, 1u);
}

TEST_F(UplinkFixture, TheOutboxIsBoundedTheOldestBatchesGoWithOneLine) {
    collector.server.Stop();
    const size_t limit = CollectorUplink::kMaxOutboxBatches;
    {
        auto first = MakeUplink(/*batchSize=*/1);
        engine::log::Capture capture;
        // Five records over the limit push out numbers 0 to 4. Each is dropped as a new batch is
        // sealed, which gives five lines here, unlike the single line for the trim at start.
        Enqueue(*first, 0, static_cast<int>(limit) + 5);  // every record seals a batch of its own
        EXPECT_EQ(first->waitingBatchCount(), limit);
        EXPECT_EQ(FilesOnDisk(), limit);
        EXPECT_EQ(RecordsOnDisk(), Range(5, static_cast<int>(limit) + 5)) << "the newest stay, in order";
        EXPECT_EQ(capture.Matching("the outbox is full").size(), 5u);
    }
    // Batches beyond the limit left by another run (an older version, a copied folder) are
    // trimmed at start, in one line.
    for (int n = 0; n < 50; ++n)
        std::ofstream(fs::path(folder / "outbox") / fmt::format("batch-000000000000-old{}.jsonl", n))
            << R"({"n": -1})"
            << "\n";
    engine::log::Capture capture;
    // The folder now holds the limit plus 50 files. The added ones sort first and carry -1, so
    // dropping the wrong batches would show up in the numbers read back below.
    auto second = MakeUplink(/*batchSize=*/1);
    EXPECT_EQ(second->waitingBatchCount(), limit);
    EXPECT_EQ(capture.Matching("the 50 oldest batches were dropped").size(), 1u);
    EXPECT_EQ(RecordsOnDisk(), Range(5, static_cast<int>(limit) + 5));
}

TEST_F(UplinkFixture, TheOutboxIsBoundedInBytesTooTheOldestBatchesGoWithOneLine) {
    collector.server.Stop();
    const std::string pad(1'000'000, 'x');  // each batch a little under 1 MB
    constexpr int kRecords = 20;            // 20 MB: beyond the byte limit, far below the count limit
    {
        auto first = MakeUplink(/*batchSize=*/1);
        engine::log::Capture capture;
        for (int n = 0; n < kRecords; ++n) first->Enqueue(Json{{"n", n}, {"pad", pad}});
        uintmax_t bytes = 0, batch = 0;
        // The inner assignment runs first: batch keeps the size of the file just seen, while bytes
        // adds up all of them.
        for (const auto& e : fs::directory_iterator(folder / "outbox"))
            if (e.path().filename().string().rfind("batch-", 0) == 0) bytes += batch = e.file_size();
        // Whole division gives the number of batches that fit. The check below it makes sure that
        // the byte limit really was passed by the 20 records.
        const auto kept = static_cast<int>(CollectorUplink::kMaxOutboxBytes / batch);
        ASSERT_LT(kept, kRecords);
        EXPECT_LE(bytes, CollectorUplink::kMaxOutboxBytes);
        EXPECT_EQ(first->waitingBatchCount(), static_cast<size_t>(kept));
        EXPECT_EQ(RecordsOnDisk(), Range(kRecords - kept, kRecords)) << "the newest stay, in order";
        EXPECT_EQ(capture.Matching("the outbox is full").size(), static_cast<size_t>(kRecords - kept));
    }
    // An earlier run's batches that together pass the limit are trimmed at start, in one line.
    fs::remove_all(folder / "outbox");
    fs::create_directories(folder / "outbox");
    // Three files come to about 18 MB and two to about 12 MB, so the limit lies between: only
    // batch 0 has to go, leaving 1 and 2.
    const std::string big(6'000'000, 'y');
    for (int n = 0; n < 3; ++n)
        std::ofstream(fs::path(folder / "outbox") / fmt::format("batch-00000000000{}-old.jsonl", n))
            << Json{{"n", n}, {"pad", big}}.dump() << "\n";
    engine::log::Capture capture;
    auto second = MakeUplink(/*batchSize=*/1);
    EXPECT_EQ(second->waitingBatchCount(), 2u);
    EXPECT_EQ(capture.Matching("the 1 oldest batches were dropped").size(), 1u);
    EXPECT_EQ(RecordsOnDisk(), Range(1, 3));
}
