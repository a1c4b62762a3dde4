// The hub over the real desktop services, against a collector and a remote-config server on
// the loopback interface, both started and stopped here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "economy/save_state.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/services/desktop_services.hpp"
#include "platform/services/json_lines_file.hpp"
#include "platform/services/loopback_http_server.hpp"
#include "platform/services/service_test_support.hpp"
#include "services/ab_test.hpp"
#include "services/ad.hpp"
#include "services/analytics_collection.hpp"
#include "services/events.hpp"

using engine::Json;
using testing_support::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

// Receives the batches the desktop services post and keeps their records for the tests. The
// server's handler captures this, so a Collector must stay where it was built. The server is
// declared last and is therefore destroyed first, while the mutex and records its handler uses
// still exist.
struct Collector {
    std::mutex mutex;
    std::vector<Json> records;  // every record of every accepted batch, in arrival order
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) {
        const Json batch = Json::parse(r.body);
        // The handler and Names() both touch records and can run on different threads, so each
        // takes the lock.
        std::lock_guard lock(mutex);
        for (const Json& e : batch["events"]) records.push_back(e);
        return LoopbackHttpServer::Reply{200, "{}"};
    }};
    // Names of the records of one service and type, in arrival order.
    std::vector<std::string> Names(const std::string& service, const std::string& type) {
        // The names are copied out under the lock, so a caller can compare them while further
        // batches arrive.
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const Json& e : records)
            if (e["service"] == service && e["type"] == type) out.push_back(e["name"].get<std::string>());
        return out;
    }
};

// The upper bound is left out: Sequence(5, 12) gives E5 to E11, seven names, and equal bounds give
// an empty list.
std::vector<std::string> Sequence(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back("E" + std::to_string(i));
    return out;
}

// Gives each test fresh data and settings folders and two running servers. The tests create their
// worlds as locals, so a world is gone before the servers and folders it uses.
struct IntegrationFixture : ::testing::Test {
    testing_support::TempFolder data{"integration-data"};
    testing_support::TempFolder config{"integration-config"};
    Collector collector;
    // 120 differs from the built-in 90, so reading the interval tells a fetched value from a
    // default.
    LoopbackHttpServer remote{[](const auto&) {
        return LoopbackHttpServer::Reply{200, R"({"time_interstitial_interval": 120})"};
    }};

    void SetUp() override {
        // The servers start before the settings are written because the file holds their URLs. A
        // fatal failure here also keeps the test body from running.
        ASSERT_TRUE(collector.server.Start());
        ASSERT_TRUE(remote.Start());
        // The short retry times keep the outage test quick, and a batch size of 3 is below the 5
        // and 7 events it logs in each phase. The temporary stream closes at the end of the
        // statement, so the file is complete before a test reads it.
        std::ofstream(config / "services.json") << Json{
            {"attributionKey", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
            {"collectorUrl", collector.server.Url("/v1/events")},
            {"remoteConfigUrl", remote.Url("/config.json")},
            {"requestTimeoutSeconds", 2},
            {"retrySeconds", 0.05},
            {"maxRetrySeconds", 0.2},
            {"batchSize", 3}}.dump();
    }

    // Steps the world in frames of 1/60 s until done() holds. The callers wrap the result in
    // ASSERT_TRUE, so a wait that never succeeds ends the test.
    static bool RunUntil(engine::World& world, const std::function<bool()>& done) {
        return testing_support::StepUntil([&] { world.Frame(1.0 / 60); }, done);
    }
    // Lists the social app events still waiting on disk, skipping the records of other services.
    // The outbox folder must already exist, since directory_iterator throws on a missing one.
    std::vector<std::string> OutboxAppEvents() {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(data / "analytics/outbox"))
            if (e.is_regular_file()) files.push_back(e.path().string());
        // Directory iteration has no defined order, so without sorting the result could not be
        // compared with a sequence.
        std::sort(files.begin(), files.end());  // batches by number, then pending.jsonl
        std::vector<std::string> out;
        for (const auto& f : files)
            for (const Json& r : engine::services::ReadJsonLines(f))
                if (r["service"] == "social" && r["type"] == "appEvent")
                    out.push_back(r["name"].get<std::string>());
        return out;
    }
};

}  // namespace

TEST_F(IntegrationFixture, EventsReachTheCollectorInOrderAndNoneIsLostOrDoubledByAnOutage) {
    engine::log::Capture capture;
    engine::World world;
    // Events carry the player's level and money, so a save has to be in place before the first
    // Track().
    Tollerby::SaveState::Transient(std::make_shared<Tollerby::SaveState>());
    // The session is held for the whole test; declared after the world, it is destroyed before it.
    auto session =
        engine::services::StartDesktopServices(world.services(), data.path(), config / "services.json");
    world.CreateObject("Ad").AddComponent<Ad>();
    AnalyticsCollection::SetEnabled(true);  // as the start-up loader does in its first frame

    // Logged in the first frames, before the services are up.
    for (int i = 0; i < 5; ++i) {
        Tollerby::Events::Track("E" + std::to_string(i), 0);
        world.Frame(1.0 / 60);
    }
    ASSERT_TRUE(RunUntil(world, [&] {
        // Each service sends its own batches: wait for both, however the machine schedules them.
        return collector.Names("eventAnalytics", "event").size() >= 5 &&
               collector.Names("social", "appEvent").size() >= 5 && !capture.Matching("Ad: Fetch").empty();
    }));
    // The wait accepts five or more, while this comparison is exact, so a doubled or misplaced
    // event fails here.
    EXPECT_EQ(collector.Names("social", "appEvent"), Sequence(0, 5));
    EXPECT_EQ(collector.Names("eventAnalytics", "event"), Sequence(0, 5)) << "collection was switched on";
    EXPECT_EQ(capture.Matching("Ad: Fetch status=Success fetched=True").size(), 1u);
    EXPECT_FLOAT_EQ(ABTest::GetFloat(ABTest::TIME_INTERSTITIAL_INTERVAL), 120.0f);

    // The collector goes away; events keep coming and wait on disk.
    const uint16_t port = collector.server.port();
    collector.server.Stop();
    for (int i = 5; i < 12; ++i) {
        Tollerby::Events::Track("E" + std::to_string(i), 0);
        for (int f = 0; f < 5; ++f) world.Frame(1.0 / 60);
    }
    // All seven events, E5 to E11, must be on disk in order before the collector returns;
    // otherwise the recovery below would prove less.
    ASSERT_TRUE(RunUntil(world, [&] { return OutboxAppEvents() == Sequence(5, 12); }));
    // The records belong to Collector and not to its server, so the first five are still there
    // after Stop().
    EXPECT_EQ(collector.Names("social", "appEvent"), Sequence(0, 5));

    // It comes back: everything arrives, once, in order.
    ASSERT_TRUE(collector.server.Start(port));
    // 12 is the 5 events from before the outage plus the 7 during it. The outbox must be empty
    // too, since a batch left there could still be sent again.
    ASSERT_TRUE(RunUntil(world, [&] {
        return collector.Names("eventAnalytics", "event").size() >= 12 &&
               collector.Names("social", "appEvent").size() >= 12 && OutboxAppEvents().empty();
    }));
    for (int f = 0; f < 30; ++f) world.Frame(1.0 / 60);  // a doubled delivery would show up here
    EXPECT_EQ(collector.Names("social", "appEvent"), Sequence(0, 12));
    EXPECT_EQ(collector.Names("eventAnalytics", "event"), Sequence(0, 12));
    EXPECT_TRUE(OutboxAppEvents().empty());

    // The local files have everything too, and no line of them mentions the key.
    std::vector<std::string> local;
    // Unlike the outbox, this file keeps its records after delivery, so it should list all twelve.
    for (const Json& r : engine::services::ReadJsonLines(data / "analytics/social.jsonl")) {
        if (r["type"] == "appEvent") local.push_back(r["name"].get<std::string>());
        EXPECT_EQ(r.dump().find("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), std::string::npos);
    }
    EXPECT_EQ(local, Sequence(0, 12));
    EXPECT_TRUE(capture.Matching("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345").empty());
}

TEST_F(IntegrationFixture, ARestartWithinTheHourTakesTheRemoteSettingsFromTheCache) {
    // Each pass builds and destroys its own world and session, but both share the fixture's data
    // folder and remote server. The second pass is thus a restart that finds the first one's
    // cache.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::log::Capture capture;
        engine::World world;
        Tollerby::SaveState::Transient(std::make_shared<Tollerby::SaveState>());
        auto session =
            engine::services::StartDesktopServices(world.services(), data.path(), config / "services.json");
        world.CreateObject("Ad").AddComponent<Ad>();
        ASSERT_TRUE(RunUntil(world, [&] { return !capture.Matching("Ad: Fetch").empty(); }));
        // The cached run also reports fetched=True, so the log line alone does not show whether
        // the server was asked.
        EXPECT_EQ(capture.Matching("Ad: Fetch status=Success fetched=True").size(), 1u);
        EXPECT_EQ(ABTest::GetInt(ABTest::TIME_INTERSTITIAL_INTERVAL), 120);
        // The count runs over both passes: a second request would make it 2.
        EXPECT_EQ(remote.requestCount(), 1u) << "only the first run asks the server";
    }
}

TEST_F(IntegrationFixture, AMalformedDocumentAndAnUnreadableSettingsFileLeaveTheDefaults) {
    // The reply has status 200 but its JSON breaks off after the colon, so the failure comes from
    // reading the document and not from the connection.
    remote.SetHandler([](const auto&) {
        return LoopbackHttpServer::Reply{200, R"({"time_interstitial_interval": )"};
    });
    {
        engine::log::Capture capture;
        engine::World world;
        Tollerby::SaveState::Transient(std::make_shared<Tollerby::SaveState>());
        auto session =
            engine::services::StartDesktopServices(world.services(), data.path(), config / "services.json");
        world.CreateObject("Ad").AddComponent<Ad>();
        ASSERT_TRUE(RunUntil(world, [&] { return !capture.Matching("Ad: Fetch").empty(); }));
        EXPECT_EQ(capture.Matching("Ad: Fetch status=Failure fetched=False").size(), 1u);
        EXPECT_EQ(capture.Matching("remote config: fetch from").size(), 1u);
        EXPECT_EQ(ABTest::GetInt(ABTest::TIME_INTERSTITIAL_INTERVAL), 90);
        // A failed fetch is logged, but not as an error, since the defaults still apply.
        EXPECT_EQ(capture.CountErrors(), 0u);
    }
    {
        // Opening the stream empties the earlier valid file, so the services find neither a
        // collector nor a remote URL.
        std::ofstream(config / "services.json") << "{ not json";
        engine::log::Capture capture;
        engine::World world;
        Tollerby::SaveState::Transient(std::make_shared<Tollerby::SaveState>());
        auto session =
            engine::services::StartDesktopServices(world.services(), data.path(), config / "services.json");
        world.CreateObject("Ad").AddComponent<Ad>();
        Tollerby::Events::Track("Offline", 0);
        ASSERT_TRUE(RunUntil(world, [&] { return !capture.Matching("Ad: Fetch").empty(); }));
        EXPECT_EQ(capture.Matching("settings file").size(), 1u);
        EXPECT_EQ(ABTest::GetInt(ABTest::TIME_INTERSTITIAL_INTERVAL), 90);
        // Play goes on: the event is in the local file even without a collector.
        bool found = false;
        // The data folder is shared with the block above, which logged no event called Offline, so
        // a match must come from this run. Records without a name read as empty text and are
        // passed over.
        for (const Json& r : engine::services::ReadJsonLines(data / "analytics/social.jsonl"))
            found = found || r.value("name", "") == "Offline";
        EXPECT_TRUE(found);
    }
}
