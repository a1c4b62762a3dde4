#include "platform/services/desktop_remote_config.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/core/log.hpp"
#include "platform/services/loopback_http_server.hpp"
#include "platform/services/service_test_support.hpp"

using engine::Json;
using engine::services::ConfigValue;
using engine::services::DesktopRemoteConfigService;
using engine::services::FetchStatus;
using engine::services::HttpClient;
using engine::services::MainThreadDispatcher;
using engine::services::RemoteConfigOptions;
using testing_support::LoopbackHttpServer;

namespace {

struct RemoteConfigFixture : ::testing::Test {
    testing_support::TempFolder folder{"remote-config"};
    std::string document = R"({"time_interstitial_interval": 120, "flag": true})";
    int status = 200;
    LoopbackHttpServer server{[this](const auto&) { return LoopbackHttpServer::Reply{status, document}; }};
    std::shared_ptr<MainThreadDispatcher> dispatcher = std::make_shared<MainThreadDispatcher>();
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(dispatcher);
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();

    void SetUp() override { ASSERT_TRUE(server.Start()); }

    std::shared_ptr<DesktopRemoteConfigService> Make(std::string url = "") {
        RemoteConfigOptions o;
        o.url = url.empty() ? server.Url("/config.json") : url;
        o.cacheFile = folder / "remote_config.json";
        o.timeoutSeconds = 2.0;
        auto s = DesktopRemoteConfigService::Create(o, http, dispatcher, clock);
        s->SetDefaults({{"time_interstitial_interval", 90}, {"name", "plain"}});
        return s;
    }
    std::optional<FetchStatus> FetchAndWait(DesktopRemoteConfigService& s, double expiry = 3600.0) {
        std::optional<FetchStatus> result;
        s.Fetch(expiry, [&](FetchStatus st) { result = st; });
        EXPECT_FALSE(result) << "a fetch always completes later, on the main thread";
        testing_support::DrainUntil(*dispatcher, [&] { return result.has_value(); });
        return result;
    }
};

}  // namespace

TEST_F(RemoteConfigFixture, DefaultsServeUntilAFetchedDocumentIsActivated) {
    auto s = Make();
    EXPECT_EQ(s->GetValue("time_interstitial_interval").AsLong(), 90);
    EXPECT_EQ(s->GetValue("time_interstitial_interval").source(), ConfigValue::Source::Default);
    EXPECT_EQ(FetchAndWait(*s), FetchStatus::Success);
    EXPECT_EQ(s->GetValue("time_interstitial_interval").AsLong(), 90) << "fetched, not yet active";
    EXPECT_TRUE(s->ActivateFetched());
    EXPECT_EQ(s->GetValue("time_interstitial_interval").AsLong(), 120);
    EXPECT_EQ(s->GetValue("time_interstitial_interval").source(), ConfigValue::Source::Remote);
    EXPECT_TRUE(s->GetValue("flag").AsBool());
    EXPECT_EQ(s->GetValue("name").AsString(), "plain") << "names the document lacks keep their defaults";
    EXPECT_EQ(s->GetValue("unknown").AsLong(), 0);
    EXPECT_EQ(s->GetValue("unknown").source(), ConfigValue::Source::Static);
}

TEST_F(RemoteConfigFixture, ASecondFetchWithinTheHourUsesTheCacheAlsoAfterARestart) {
    auto s = Make();
    ASSERT_EQ(FetchAndWait(*s), FetchStatus::Success);
    ASSERT_TRUE(s->ActivateFetched());
    clock->AdvanceSeconds(3599);
    EXPECT_EQ(FetchAndWait(*s), FetchStatus::Success);
    EXPECT_EQ(server.requestCount(), 1u) << "answered from the cache";
    EXPECT_FALSE(s->ActivateFetched()) << "nothing new to activate";

    auto restarted = Make();  // a new run, same data folder
    EXPECT_EQ(restarted->GetValue("time_interstitial_interval").AsLong(), 90);
    EXPECT_EQ(FetchAndWait(*restarted), FetchStatus::Success);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(restarted->ActivateFetched());
    EXPECT_EQ(restarted->GetValue("time_interstitial_interval").AsLong(), 120);

    clock->AdvanceSeconds(2);  // now past the hour
    document = R"({"time_interstitial_interval": 45})";
    EXPECT_EQ(FetchAndWait(*restarted), FetchStatus::Success);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(restarted->ActivateFetched());
    EXPECT_EQ(restarted->GetValue("time_interstitial_interval").AsLong(), 45);
}

TEST_F(RemoteConfigFixture, ABadAnswerIsOneDeveloperLineAndTheValuesInForceStay) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"server error", 500, R"({"time_interstitial_interval": 1})"},
        {"not JSON", 200, R"({"time_interstitial_interval": )"},
        {"not an object", 200, R"([1, 2, 3])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Make();
        status = c.status;
        document = c.body;
        engine::log::Capture capture;
        EXPECT_EQ(FetchAndWait(*s, /*expiry=*/0.0), FetchStatus::Failure);
        EXPECT_FALSE(s->ActivateFetched());
        EXPECT_EQ(s->GetValue("time_interstitial_interval").AsLong(), 90);
        EXPECT_EQ(capture.lines().size(), 1u);
    }
}

TEST_F(RemoteConfigFixture, ASlowServerEndsInAFailureWithinTheTimeOut) {
    server.SetHandler([](const auto&) { return LoopbackHttpServer::Reply{200, "{}", 30.0}; });
    RemoteConfigOptions o;
    o.url = server.Url("/slow");
    o.timeoutSeconds = 0.3;
    auto s = DesktopRemoteConfigService::Create(o, http, dispatcher, clock);
    std::optional<FetchStatus> result;
    s->Fetch(3600, [&](FetchStatus st) { result = st; });
    // The wait limit is far below the server's 30 s: only the time-out can end it.
    ASSERT_TRUE(testing_support::DrainUntil(
        *dispatcher, [&] { return result.has_value(); }, 10.0));
    EXPECT_EQ(*result, FetchStatus::Failure);
}

TEST_F(RemoteConfigFixture, WithoutAnAddressFetchesFailAndDefaultsStay) {
    RemoteConfigOptions o;  // no url, no cache file
    auto s = DesktopRemoteConfigService::Create(o, http, dispatcher, clock);
    s->SetDefaults({{"time_interstitial_interval", 90}});
    std::optional<FetchStatus> result;
    s->Fetch(3600, [&](FetchStatus st) { result = st; });
    dispatcher->Drain();
    EXPECT_EQ(result, FetchStatus::Failure);
    EXPECT_EQ(s->GetValue("time_interstitial_interval").AsDouble(), 90.0);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(ConfigValue, TypedReadsConvertWhatTheyCanAndReadTheRestAsZero) {
    using S = ConfigValue::Source;
    struct Case {
        Json value;
        bool asBool;
        int64_t asLong;
        double asDouble;
    };
    const Case cases[] = {
        {90, true, 90, 90.0},
        {2.75, true, 2, 2.75},
        {true, true, 1, 1.0},
        {"42", false, 42, 42.0},
        {"true", true, 0, 0.0},
        {"4x", false, 0, 0.0},
        {5000000000LL, true, 5000000000LL, 5e9},
        {1e300, true, 0, 1e300},
        {Json::array(), false, 0, 0.0},
        {nullptr, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const ConfigValue v(c.value, S::Remote);
        EXPECT_EQ(v.AsBool(), c.asBool);
        EXPECT_EQ(v.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.asDouble);
    }
}

TEST_F(RemoteConfigFixture, AFailedFetchPutsAStaleCacheOfAnEarlierRunInForceOnlyWhileItIsFresh) {
    {
        auto first = Make();
        ASSERT_EQ(FetchAndWait(*first), FetchStatus::Success);  // writes the cache
    }
    status = 503;
    struct Case {
        double hoursLater;
        bool activated;
        long long interval;
        const char* line;
    };
    const Case cases[] = {
        // Fresh: answered from the cache, no request, the cached values come into force.
        {0.5, true, 120, nullptr},
        // Stale and the server down: the defaults stay, and the line says so.
        {2.0, false, 90, "the defaults stay in force (the cached values are too old to use)"},
    };
    const int64_t fetchedAt = clock->UnixMilliseconds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursLater);
        clock->SetUnixSeconds(fetchedAt / 1000);
        clock->AdvanceSeconds(c.hoursLater * 3600);
        auto restarted = Make();  // a new run, same data folder
        engine::log::Capture capture;
        FetchAndWait(*restarted);
        EXPECT_EQ(restarted->ActivateFetched(), c.activated);
        EXPECT_EQ(restarted->GetValue("time_interstitial_interval").AsLong(), c.interval);
        if (c.line) {
            EXPECT_EQ(capture.Matching(c.line).size(), 1u);
        }
    }
}

TEST(RemoteConfigCache, FreshnessIsSafeForAnyPairOfTimes) {
    using engine::services::CacheIsFresh;
    using engine::services::RemoteConfigCache;
    EXPECT_TRUE(CacheIsFresh(RemoteConfigCache{Json::object(), 1000}, 1000 + 3599000, 3600));
    EXPECT_FALSE(CacheIsFresh(RemoteConfigCache{Json::object(), 1000}, 1000 + 3600000, 3600));
    EXPECT_FALSE(CacheIsFresh(RemoteConfigCache{Json::object(), 5000}, 1000, 3600)) << "from the future";
    EXPECT_FALSE(CacheIsFresh(RemoteConfigCache{Json::object(), INT64_MIN}, INT64_MAX, 3600));
    EXPECT_FALSE(CacheIsFresh(RemoteConfigCache{Json::object(), INT64_MAX}, INT64_MIN, 3600));
    EXPECT_FALSE(engine::services::ParseRemoteConfigCache(R"({"fetchedAt": 1e400, "values": {}})"));
    EXPECT_FALSE(engine::services::ParseRemoteConfigCache(R"({"fetchedAt": "now", "values": {}})"));
    EXPECT_TRUE(engine::services::ParseRemoteConfigCache(R"({"fetchedAt": 12, "values": {}})"));
}
