/*
 * Checks the desktop versions of the analytics services, which write what they receive as JSON
 * lines into a local analytics folder. Tests build the services with Make, call them through the
 * set and read the files back. Some answers come through callbacks that run only when the
 * dispatcher is drained, so a test must drain it before expecting them. Without a data folder the
 * records stay in memory.
 */
#include "platform/services/desktop_analytics.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/core/log.hpp"
#include "platform/services/desktop_services.hpp"
#include "platform/services/service_test_support.hpp"

using engine::Json;
using engine::services::DependencyStatus;
using engine::services::EventParameters;
using engine::services::ReadJsonLines;

namespace {

struct DesktopFixture : ::testing::Test {
    testing_support::TempFolder folder{"desktop"};
    // A clock the test holds still, in milliseconds. The same number appears as the time in the
    // expected social record.
    std::shared_ptr<engine::ManualWallClock> clock =
        std::make_shared<engine::ManualWallClock>(1'767'225'600'123LL);

    std::shared_ptr<engine::services::DesktopServices> Make(engine::services::ServiceSettings settings = {}) {
        engine::services::DesktopServiceOptions o;
        o.dataFolder = folder.path();
        o.settings = settings;
        o.clock = clock;
        return engine::services::DesktopServices::Create(o);
    }
    std::vector<Json> Lines(const std::string& file) { return ReadJsonLines(folder / ("analytics/" + file)); }
};

}  // namespace

TEST_F(DesktopFixture, EachServiceWritesWhatItReceivesToItsOwnFile) {
    auto desktop = Make();
    auto set = desktop->set();
    // One set of parameters goes to two services that store it differently. Social keeps the JSON
    // types, so money stays a number and the flag false; event analytics gets text, so they become
    // "12000000000" and "False". An enum member is written by its name in both.
    EventParameters p;
    p.Set("kind", engine::services::EnumMember{"UnitIncome", 3});
    p.Set("isDebugUser", false);
    // Too large for 32 bits, so a narrowing anywhere on the way would change the written value.
    p.Set("money", int64_t{12'000'000'000});
    set->social->LogAppEvent("Upgrade", 0.0f, p);
    set->eventAnalytics->LogEvent("Upgrade", engine::services::ToTextParameters(p));
    set->designAnalytics->AddDesignEvent("Game:Upgrade:UnitIncome", 4.0f);
    set->designAnalytics->AddProgressionEvent(engine::services::ProgressionStatus::Start, "0.1.0", "0007");

    const auto social = Lines("social.jsonl");
    ASSERT_EQ(social.size(), 1u);
    // Comparing the dumped text also fixes the order of the fields, which a comparison of JSON
    // objects need not do.
    EXPECT_EQ(social[0].dump(),
              R"({"service":"social","time":1767225600123,"type":"appEvent","name":"Upgrade","value":0.0,)"
              R"("parameters":{"kind":"UnitIncome","isDebugUser":false,"money":12000000000}})");
    const auto events = Lines("event_analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"].dump(),
              R"({"kind":"UnitIncome","isDebugUser":"False","money":"12000000000"})");
    const auto design = Lines("design_analytics.jsonl");
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0]["path"], "Game:Upgrade:UnitIncome");
    EXPECT_EQ(design[0]["value"], 4.0);
    EXPECT_EQ(design[1]["status"], "Start");
    EXPECT_EQ(design[1]["progression01"], "0.1.0");
    EXPECT_EQ(design[1]["progression02"], "0007");
}

TEST_F(DesktopFixture, SocialInitialisationCompletesLaterOnTheMainThread) {
    // The handle from Make is released at the end of this statement, so the rest of the test works
    // through the set alone.
    auto set = Make()->set();
    bool done = false;
    set->social->Initialize([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(set->social->IsInitialized());
    set->dispatcher->Drain();
    EXPECT_TRUE(done);
    EXPECT_TRUE(set->social->IsInitialized());
}

TEST_F(DesktopFixture, TheDependencyCheckFailsWhenTheEventFileCannotBeWritten) {
    // A plain file where the analytics folder should be.
    std::ofstream(folder / "analytics") << "in the way";
    auto set = Make()->set();
    std::optional<DependencyStatus> status;
    set->eventAnalytics->CheckDependencies([&](DependencyStatus s) { status = s; });
    // Still empty, because the callback must not run inside the call that asks for the check.
    EXPECT_FALSE(status);
    ASSERT_TRUE(testing_support::DrainUntil(*set->dispatcher, [&] { return status.has_value(); }));
    EXPECT_NE(*status, DependencyStatus::Available);

    // The fixture's folder is blocked by the plain file, so the good case needs another one.
    testing_support::TempFolder fine("desktop-fine");
    engine::services::DesktopServiceOptions o;
    o.dataFolder = fine.path();
    auto good = engine::services::DesktopServices::Create(o)->set();
    // Forgets the first answer; otherwise the wait below would end at once with the old status.
    status.reset();
    good->eventAnalytics->CheckDependencies([&](DependencyStatus s) { status = s; });
    ASSERT_TRUE(testing_support::DrainUntil(*good->dispatcher, [&] { return status.has_value(); }));
    EXPECT_EQ(*status, DependencyStatus::Available);
}

TEST_F(DesktopFixture, EventAnalyticsKeepsNothingWhileDataCollectionIsOff) {
    auto set = Make()->set();
    bool collecting = false;
    // The switch is a function, asked again as events arrive, so changing the variable it refers
    // to is enough to turn collection on. The event logged while it was off is dropped and not
    // held back for later.
    set->eventAnalytics->SetCollectionSwitch([&] { return collecting; });
    set->eventAnalytics->LogEvent("Dropped", {});
    collecting = true;
    set->eventAnalytics->LogEvent("Kept", {});
    const auto events = Lines("event_analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Kept");
}

TEST_F(DesktopFixture, AttributionConnectsOnlyWithAWellFormedKeyAndNeverRecordsIt) {
    engine::log::Capture capture;
    auto set = Make()->set();
    set->attribution->Connect("not-a-key");
    EXPECT_FALSE(set->attribution->IsConnected());
    // Tracked while not connected, so it must leave no line: the two lines expected below are the
    // connect and the promo event.
    set->attribution->TrackEvent("ignored");
    // 26 letters and 6 digits make the 32 characters of a key that is accepted.
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    set->attribution->Connect(key);
    EXPECT_TRUE(set->attribution->IsConnected());
    set->attribution->TrackEvent("promo");
    const auto lines = Lines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "connect");
    EXPECT_EQ(lines[1]["name"], "promo");
    for (const auto& l : lines) EXPECT_EQ(l.dump().find(key), std::string::npos);
    // The capture began before the services were made, so messages from their creation are
    // searched as well.
    for (const auto& l : capture.lines()) EXPECT_EQ(l.text.find(key), std::string::npos);
}

TEST(DesktopServicesWithoutADataFolder, KeepTheLatestRecordsInMemoryAndWriteNothing) {
    engine::services::DesktopServiceOptions o;  // no data folder
    auto desktop = engine::services::DesktopServices::Create(o);
    // The cast reaches the desktop class for its sink(), which gives access to the records held in
    // memory.
    auto design = std::dynamic_pointer_cast<engine::services::DesktopDesignAnalyticsService>(
        desktop->set()->designAnalytics);
    ASSERT_TRUE(design);
    for (int i = 0; i < 300; ++i) design->AddDesignEvent("Path:" + std::to_string(i), static_cast<float>(i));
    const auto& recent = design->sink().recentRecords();
    // 300 events are more than the sink keeps, so the oldest are gone and the last one, number
    // 299, is at the back.
    ASSERT_EQ(recent.size(), engine::services::RecordSink::kMemoryRecords);
    EXPECT_EQ(recent.back()["path"], "Path:299");
    EXPECT_EQ(desktop->uplink(), nullptr);
}
