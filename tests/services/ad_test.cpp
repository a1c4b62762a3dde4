/*
 * Drives the Ad hub over recording services, from start-up to teardown, and checks which service
 * calls it makes and in what order. Events logged before the services are up wait in logQueue();
 * handling the dependency check flushes them, and later ones go out at once. An entry leaves the
 * queue only when a flush succeeds, so a failed flush leads to repeated deliveries. Ad::Instance
 * refers to the one live hub, which drops later duplicates and outlives non-additive scene loads.
 */
#include "services/ad.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/component_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/frame_rate.hpp"
#include "platform/core/log.hpp"
#include "platform/core/persistent_scene.hpp"
#include "platform/services/service_test_support.hpp"
#include "services/analytics_collection.hpp"
#include "services/hub_fixture.hpp"
#include "services/services_components.hpp"

using engine::services::DependencyStatus;
using engine::services::EventParameters;
using AdFixture = testing_support::HubFixture;

namespace {

// Reduces recorded calls to their names so that a whole delivery order can be compared with one
// expected list.
std::vector<std::string> Names(const std::vector<testing_support::ServiceCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
}

// Value, parameters and design flag are the same for every event logged this way, so the queue
// tests tell entries apart by name alone.
void Log(const std::string& name) {
    Ad::LogEvent(name, 1.0f, std::nullopt, false);
}

}  // namespace

TEST_F(AdFixture, StartsTheServicesInTheirFixedOrder) {
    Ad& hub = CreateHub();
    // Instance and the target frame rate are already in place before BringUp() completes any
    // service.
    EXPECT_EQ(Ad::Instance, &hub);
    EXPECT_EQ(engine::TargetFrameRate(world), 60);
    BringUp();
    // The list is compared whole, so an extra, missing or moved call fails the test. Nothing is
    // logged here, hence no event calls among the entries.
    const std::vector<std::string> expected = {
        "design.Initialize",         // created
        "remoteConfig.SetDefaults",  // before the first frame: remote defaults,
        "social.Initialize",         // social initialisation started,
        "attribution.Connect",       // attribution with the key,
        "design.Initialize",         // design analytics again
        "social.ActivateApp",        // social initialised
        "eventAnalytics.CheckDependencies",
        "remoteConfig.Fetch",            // dependency check handled
        "remoteConfig.ActivateFetched",  // fetch completed
    };
    EXPECT_EQ(rec.CallNames(), expected);
    // The recorder keeps the key passed to Connect in the call's name field, so it can be compared
    // with the key of the installed set.
    EXPECT_EQ(rec.Calls("attribution.Connect")[0].name, rec.set->attributionKey);
    EXPECT_FLOAT_EQ(rec.Calls("remoteConfig.Fetch")[0].value, 3600.0f) << "a cache expiry of one hour";
    EXPECT_EQ(hub.dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(hub.analyticsInitialized);
    EXPECT_TRUE(AnalyticsCollection::IsEnabled());
}

TEST_F(AdFixture, TheFetchIsReportedWithItsStatusAndWhetherValuesWereActivated) {
    engine::log::Capture capture;
    CreateHub();
    BringUp();
    EXPECT_EQ(capture.Matching("Ad: Fetch status=Success fetched=True").size(), 1u);
}

TEST_F(AdFixture, ASecondHubDestroysItselfAndTheFirstStays) {
    Ad& first = CreateHub("First");
    Frame();
    engine::Scene& later = world.CreateScene("Later");
    engine::SceneObject& second = world.CreateObject("Second", nullptr, &later);
    // The reference turns false once its object is destroyed, so it can still be tested after the
    // frame, when the plain reference above would dangle.
    engine::Ref<engine::SceneObject> secondRef(&second);
    second.AddComponent<Ad>();
    // Even before it is destroyed, the duplicate must not take over Instance; its removal is
    // checked after the next frame.
    EXPECT_EQ(Ad::Instance, &first);
    Frame();
    EXPECT_FALSE(secondRef) << "the second hub's object is destroyed";
    EXPECT_EQ(Ad::Instance, &first);
    EXPECT_EQ(rec.Calls("social.Initialize").size(), 1u) << "the second hub started nothing";
    // Two is the count for a single hub, which calls design.Initialize on creation and again
    // before its first frame. A third call would have come from the duplicate.
    EXPECT_EQ(rec.Calls("design.Initialize").size(), 2u);
}

TEST_F(AdFixture, TheInstanceIsClearedWhenTheHubIsDestroyed) {
    Ad& hub = CreateHub();
    Frame();
    engine::Destroy(&hub.sceneObject());
    Frame();
    EXPECT_EQ(Ad::Instance, nullptr);
    engine::log::Capture capture;
    // With no hub left, LogEvent must cope with a null Instance: it writes a log line and the
    // event is lost, not kept for a later hub.
    Log("AfterTheHub");
    EXPECT_EQ(capture.Matching("no service hub; event AfterTheHub is dropped").size(), 1u);
}

TEST_F(AdFixture, EventsLoggedInTheFirstFramesAreDeliveredOnceInOrderWhenTheCheckCompletes) {
    Ad& hub = CreateHub();
    Log("A");
    Frame();
    Log("B");
    rec.CompleteSocialInit();
    Log("C");
    Frame();  // social initialised now; nothing logged since, so nothing flushed yet
    EXPECT_TRUE(rec.Calls("social.LogAppEvent").empty());
    // C is held as well: it was logged after social initialisation completed but before a frame
    // let the hub act on that.
    EXPECT_EQ(hub.logQueue().size(), 3u);

    rec.CompleteDependencyCheck(DependencyStatus::Available);
    Frame();
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(rec.Calls("eventAnalytics.LogEvent")), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(hub.logQueue().empty());

    // Idle frames give a queue that was not emptied properly the chance to send A, B and C a
    // second time, which the full list below would show.
    for (int i = 0; i < 10; ++i) Frame();
    Log("D");  // from now on, at once
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(hub.logQueue().empty());
}

TEST_F(AdFixture, AnEventReportedByAServiceDuringAFlushWaitsForTheNextFlush) {
    Ad& hub = CreateHub();
    // Enough entries that an append during the flush moves the queue.
    for (const char* name : {"A", "B", "C", "D", "E"}) Log(name);
    int nested = 0;
    // The callback logs from inside the service call, so the queue grows while the hub is walking
    // it. B triggers it once and adds late1 behind E, where the running flush must not reach it.
    rec.onSocialEvent = [&](const std::string& name) {
        if (name == "B" || name == "late") Log("late" + std::to_string(++nested));
    };
    BringUp();
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")), (std::vector<std::string>{"A", "B", "C", "D", "E"}))
        << "each queued entry once, in order; the nested one is not handed out inside the flush";
    EXPECT_EQ(Names(rec.Calls("eventAnalytics.LogEvent")),
              (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // Fatal on a mismatch, because reading entry 0 of an empty queue would be out of bounds.
    ASSERT_EQ(hub.logQueue().size(), 1u);
    EXPECT_EQ(hub.logQueue()[0].name, "late1");

    rec.onSocialEvent = nullptr;
    // Logging is what triggers this flush; late1 stands ahead of F in the queue, so it goes out
    // first.
    Log("F");  // the next flush delivers what waited, then the new entry
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "late1", "F"}));
    EXPECT_TRUE(hub.logQueue().empty());
}

TEST_F(AdFixture, EachEntryGoesToEveryServiceAndFlaggedOnesAlsoAsADesignEvent) {
    CreateHub();
    BringUp();
    // Dropping the start-up calls makes the indices below match the two events: 0 and 1 belong to
    // Plain, 2 to 4 to Flagged.
    rec.journal.clear();
    EventParameters p;
    p.Set("kind", engine::services::EnumMember{"WorkerSpeed", 1});
    p.Set("on", true);
    Ad::LogEvent("Plain", 2.5f, std::nullopt, false);
    Ad::LogEvent("Flagged", 7.0f, p, true);
    const std::vector<std::string> expected = {"social.LogAppEvent", "eventAnalytics.LogEvent",
                                               "social.LogAppEvent", "eventAnalytics.LogEvent",
                                               "design.AddDesignEvent"};
    EXPECT_EQ(rec.CallNames(), expected);
    EXPECT_FLOAT_EQ(rec.journal[0].value, 2.5f);
    EXPECT_TRUE(rec.journal[0].parameters.empty()) << "no parameters: the shared empty map";
    // Event analytics receives parameters as text: an enum member becomes its name without the
    // number, and a bool becomes True with a capital.
    EXPECT_EQ(rec.journal[3].textParameters,
              (std::vector<std::pair<std::string, std::string>>{{"kind", "WorkerSpeed"}, {"on", "True"}}));
    // The design event's name is the log name with "Event:" in front, and its value is the one
    // passed to LogEvent.
    EXPECT_EQ(rec.journal[4].name, "Event:Flagged");
    EXPECT_FLOAT_EQ(rec.journal[4].value, 7.0f);
}

TEST_F(AdFixture, AServiceFailingPartWayKeepsTheWholeQueueForTheNextFlush) {
    engine::log::Capture capture;
    Ad& hub = CreateHub();
    Log("A");
    Log("B");
    Log("C");
    // Each entry goes to social first and to event analytics second. A passes both, B reaches
    // social and then throws, and C reaches neither, which is why social shows A and B below.
    rec.eventAnalyticsFailsAt = 2;  // the second entry's event-analytics call throws
    BringUp();
    EXPECT_EQ(capture.CountErrors(), 1u);
    EXPECT_EQ(hub.logQueue().size(), 3u) << "nothing is dropped when a flush fails";
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")), (std::vector<std::string>{"A", "B"}));

    Log("D");  // the next flush sends everything again, the entries already handed over too
    // A and B come from the failed flush, then A to D from the complete one. Delivery is therefore
    // at least once, and a service can see the same event twice.
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")),
              (std::vector<std::string>{"A", "B", "A", "B", "C", "D"}));
    // Only A repeats here: B's first call to this service threw and was not recorded.
    EXPECT_EQ(Names(rec.Calls("eventAnalytics.LogEvent")),
              (std::vector<std::string>{"A", "A", "B", "C", "D"}));
    EXPECT_TRUE(hub.logQueue().empty());
}

TEST_F(AdFixture, UnresolvedDependenciesAreAnErrorLineYetTheQueueIsFlushedToEveryService) {
    engine::log::Capture capture;
    Ad& hub = CreateHub();
    Log("Early");
    // A failed check changes the flags but not the flow: the queue is still flushed and the fetch
    // still runs, while analyticsInitialized and collection stay off.
    BringUp(DependencyStatus::UnavailablePermission);
    EXPECT_EQ(
        capture.Matching("Ad: could not resolve all event-analytics dependencies: UnavailablePermission")
            .size(),
        1u);
    EXPECT_EQ(capture.CountErrors(), 1u);
    EXPECT_FALSE(hub.analyticsInitialized);
    EXPECT_FALSE(AnalyticsCollection::IsEnabled()) << "collection is not switched on by the hub";
    EXPECT_EQ(hub.dependencyStatus, DependencyStatus::UnavailablePermission);
    EXPECT_EQ(Names(rec.Calls("social.LogAppEvent")), (std::vector<std::string>{"Early"}));
    EXPECT_EQ(Names(rec.Calls("eventAnalytics.LogEvent")), (std::vector<std::string>{"Early"}));
    EXPECT_EQ(rec.Calls("remoteConfig.Fetch").size(), 1u) << "remote settings are still fetched";
}

TEST_F(AdFixture, TheAttributionServiceIsConnectedAgainWhenTheAppReturns) {
    CreateHub();
    BringUp();
    world.NotifyApplicationPause(true);
    // The one call is from start-up; going into the background adds none, and only the return
    // connects again.
    EXPECT_EQ(rec.Calls("attribution.Connect").size(), 1u);
    world.NotifyApplicationPause(false);
    EXPECT_EQ(rec.Calls("attribution.Connect").size(), 2u);
}

TEST_F(AdFixture, TheRewardOfferGateAnswersSuccessBeforeReturning) {
    // No hub is created in this test, so both functions have to answer without one.
    EXPECT_TRUE(Ad::RewardedAdLoaded());
    int answers = 0;
    bool success = false;
    // The lambda holds references to local variables, which works because it is called before
    // TryShowRewarded returns. One answer is expected, not one per later frame.
    Ad::TryShowRewarded("Boost", [&](bool ok) {
        ++answers;
        success = ok;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(success);
}

// The hub is kept when the scene it came with is replaced by a non-additive load.
TEST(AdAcrossScenes, TheHubSurvivesSceneLoadsEvenWhenItCameWithAScene) {
    testing_support::TempFolder content("hub-scenes");
    std::filesystem::create_directories(content / "Scenes");
    std::ofstream(content / "Scenes/First.json")
        << R"({"name":"First","objects":[{"name":"Ad","components":[{"type":"Ad"}]},{"name":"Prop"}]})";
    std::ofstream(content / "Scenes/Second.json") << R"({"name":"Second","objects":[{"name":"Other"}]})";
    testing_support::RecordingServices rec;
    {
        engine::World::Options options;
        options.contentDir = content.path();
        engine::World world(options);
        // The scene file names its component by the text "Ad", so the type must be registered
        // before loading. The services go in before loading too, since the hub calls them as soon
        // as it is created.
        Tollerby::RegisterServicesComponents(world.services().components());
        world.services().InstallServices(rec.set);
        ASSERT_TRUE(world.scenes().LoadScene("First", /*additive=*/false));
        ASSERT_NE(Ad::Instance, nullptr);
        // A reference that notices destruction shows whether the original hub survived; comparing
        // Instance alone could not tell it from a replacement.
        engine::Ref<Ad> hub(Ad::Instance);
        world.Frame(1.0 / 60);
        ASSERT_TRUE(world.scenes().LoadScene("Second", /*additive=*/false));
        world.Frame(1.0 / 60);
        world.Frame(1.0 / 60);
        // Fatal, because the lines below dereference hub.
        ASSERT_TRUE(hub);
        EXPECT_EQ(Ad::Instance, hub.get());
        EXPECT_TRUE(engine::IsPersistentScene(*hub->sceneObject().scene()));
        EXPECT_EQ(world.Find("Prop"), nullptr) << "the rest of the first scene is gone";
        EXPECT_NE(world.Find("Other"), nullptr);
        // Loading First again creates another Ad from the file. The kept hub must win as in the
        // duplicate test, so Instance is unchanged and social.Initialize stays at one call.
        ASSERT_TRUE(world.scenes().LoadScene("First", /*additive=*/false));  // brings a second hub
        world.Frame(1.0 / 60);
        EXPECT_EQ(Ad::Instance, hub.get());
        EXPECT_EQ(rec.Calls("social.Initialize").size(), 1u);
    }
}
