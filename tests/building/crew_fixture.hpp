/*
 * Sets up a small live world in which crew tests step time by hand and read back what happened.
 * CrewTest::SetUp installs the save, tables and links first, then creates the game, stations,
 * train and crew, because the later objects are wired to the earlier ones. A test then makes a
 * station or a crew as it needs, advances frames and reads the recorders. The recorders reach the
 * code under test through the static CrewLinks, while the raw pointers in the fixture refer to
 * objects that the world holds.
 */
#pragma once
// A headless building site for the crew's tests: a game shell with its station manager, a train
// with its anchor points, a worker manager with its tier looks and deposit built from the real
// worker and package templates, a clean economy with known tables, and a HUD and controller
// that record what the crew tells them. Fixed frame time, fixed seed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "building/crew_links.hpp"
#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/station_test_support.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker.hpp"
#include "building/worker_manager.hpp"
#include "building/worker_tier_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "journey/train.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace Tollerby::Systems::crew_test {

// Length of one test frame in seconds, so 60 frames make one second of game time and tests can
// write durations as 60 times the seconds.
constexpr double kFrame = 1.0 / 60.0;
// 2026-01-01 00:00:00 UTC.
constexpr int64_t kNow = 1'767'225'600;

// Stands in for the HUD and keeps the arguments of the calls in the order they came. Nothing is
// added to a balance, so a test reads payments from coins.
class RecordingHud final : public IBuildHud {
public:
    struct Coin {
        glm::vec3 at;
        int64_t amount;
    };
    std::vector<Coin> coins;
    std::vector<std::pair<int32_t, int32_t>> progress;
    // The progress shown without granting a quarter's reward (a build's opening, a resume).
    std::vector<std::pair<int32_t, int32_t>> shown;
    // Only the latest status is kept, unlike the lists above. The pair starts at -1, -1, so a test
    // can tell that no status has arrived yet.
    std::pair<int32_t, int32_t> packageStatus{-1, -1};

    void SetBuildProgress(int32_t current, int32_t max) override { progress.emplace_back(current, max); }
    void ShowBuildProgress(int32_t current, int32_t max) override { shown.emplace_back(current, max); }
    void SpawnMoney(const glm::vec3& at, int64_t amount) override { coins.push_back({at, amount}); }
    void SetPackageStatus(int32_t current, int32_t max) override { packageStatus = {current, max}; }
};

// Stands in for the build controller. It logs the callbacks by name but does not react to them:
// building keeps the value the test gave it, even after BuildStarted or BuildFinishedCallback.
class RecordingCycle final : public IBuildCycle {
public:
    std::vector<std::string> calls;
    bool building = true;
    // Frame number of the latest BuildDoneCallback, or -1 before the first one. It is recorded
    // only while world is set, which SetUp sees to.
    int64_t doneFrame = -1;
    int64_t finishedFrame = -1;
    engine::World* world = nullptr;

    void BuildStarted() override { calls.push_back("BuildStarted"); }
    void BuildDoneCallback() override {
        calls.push_back("BuildDoneCallback");
        // The frame number lets a test measure how far apart the done and finished callbacks come,
        // which their order in calls cannot show.
        if (world) doneFrame = world->time().frameCount;
    }
    void BuildFinishedCallback() override {
        calls.push_back("BuildFinishedCallback");
        if (world) finishedFrame = world->time().frameCount;
    }
    bool IsBuildingState() const override { return building; }
    size_t Count(const std::string& call) const {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of exact matches.
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// A station template: the given blocks, a box collider over them and one confetti point.
inline engine::Json StationWithSite(const std::vector<station_test::Block>& blocks, glm::vec3 siteCenter,
                                    glm::vec3 siteSize) {
    engine::Json json = station_test::StationJson(blocks);
    // The collider goes into the components of the template's root object, not onto a block.
    json["components"].push_back({{"type", "BoxCollider"},
                                  {"center", {siteCenter.x, siteCenter.y, siteCenter.z}},
                                  {"size", {siteSize.x, siteSize.y, siteSize.z}}});
    return json;
}

// Cubes filling x in [0, w), y in [0, h), z in [0, d).
inline std::vector<station_test::Block> Box(int w, int h, int d) {
    // Only y gets the half, so the lowest cubes rest on the ground plane while x and z are centred
    // on whole numbers. Blocks are listed layer by layer from the bottom: Box(3, 1, 3) gives nine
    // blocks, all centred at y 0.5.
    std::vector<station_test::Block> blocks;
    for (int y = 0; y < h; ++y)
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x)
                blocks.push_back({{static_cast<float>(x), y + 0.5f, static_cast<float>(z)}});
    return blocks;
}

// Base fixture for crew tests. The world is the first member and is therefore destroyed after the
// others. A derived fixture that overrides SetUp must call this one first, since workers, deposit
// and the other pointers are null until then.
class CrewTest : public ::testing::Test {
protected:
    engine::World world{engine::World::Options{7, ""}};
    // kNow counts seconds and is scaled to milliseconds here.
    engine::ManualWallClock clock{kNow * 1000};
    std::shared_ptr<engine::IPreferenceStore> prefs;
    RecordingHud hud;
    RecordingCycle cycle;
    Game* game = nullptr;
    StationManager* stations = nullptr;
    Train* train = nullptr;
    WorkerManager* workers = nullptr;
    WorkerTierManager* tiers = nullptr;
    // Stays null until a test calls MakeSupporters.
    SupporterManager* supporters = nullptr;
    PackageSpawner* deposit = nullptr;
    // Keeps the templates made by MakeStation alive for the whole test. Holding them by pointer
    // keeps each one at its address when the vector grows.
    std::vector<std::unique_ptr<engine::Template>> templates;

    void SetUp() override {
        engine::log::SetConsoleOutput(false);
        // Component types must be registered before templates that name them are instantiated.
        RegisterGameComponents(world.services().components());
        prefs = std::make_shared<engine::MemoryPreferenceStore>();
        world.services().SetPreferences(prefs);
        SaveState::SetClock(&clock);
        // Each test installs a newly made save, so upgrade levels set by one test do not reach the
        // next.
        SaveState::Transient(std::make_shared<SaveState>());
        InstallTables();
        CrewLinks::hud.Set(&hud);
        CrewLinks::cycle.Set(&cycle);
        cycle.world = &world;

        game = &world.CreateObject("Game").AddComponent<Game>();
        // Only the managers' meeting point: its cycle stays off, the tests drive the crew.
        game->sceneObject().SetActive(false);
        stations = &world.CreateObject("Stations").AddComponent<StationManager>();
        game->stations.Reset(stations);
        train = &MakeTrain();
        MakeCrew();
    }

    // The tables are static and outlive a test, so they are assigned afresh in each SetUp. The
    // vectors use the count and value constructor: (20, 10) is twenty entries of 10, whereas
    // braces would make two entries.
    static void InstallTables() {
        UpgradeManager::Prices[UpgradeKind::WorkerTier] = std::vector<int64_t>(20, 10);
        UpgradeManager::Prices[UpgradeKind::UnitIncome] = std::vector<int64_t>(10, 100);
        UpgradeManager::InGamePrices[InGameUpgradeKind::WorkerCount] = std::vector<int64_t>(30, 10);
        UpgradeManager::InGamePrices[InGameUpgradeKind::WorkerSpeed] = std::vector<int64_t>(40, 10);
        UpgradeManager::InGamePrices[InGameUpgradeKind::Package] = std::vector<int64_t>(40, 10);
        UpgradeManager::craftTimes = std::vector<int64_t>(15, 20);
        UpgradeManager::cleanTimes = std::vector<int64_t>(15, 10);
        UpgradeManager::buildTimes = std::vector<int64_t>(15, 80);
        // Eleven levels of each supporter, as the authored tables hold (max level 10).
        for (SupporterKind kind :
             {SupporterKind::MegaphoneMan, SupporterKind::WorkerDog, SupporterKind::MedivacDrone})
            UpgradeManager::SupporterPrices[kind] = std::vector<int64_t>(11, 30);
    }

    static SaveState& Save() { return SaveState::Instance(); }

    // The position is a world position and is set after parenting, so it holds wherever the parent
    // stands.
    engine::SceneObject& Anchor(engine::SceneObject& parent, const char* name, glm::vec3 at) {
        engine::SceneObject& o = world.CreateObject(name, &parent);
        o.transform().SetPosition(at);
        return o;
    }

    // The train stands in front of the site (z < 0); its station side faces +z.
    Train& MakeTrain() {
        engine::SceneObject& root = world.CreateObject("Train");
        // The root is switched off while the component is added and wired, so the train becomes
        // active with its anchor points already in place.
        root.SetActive(false);
        Train& t = root.AddComponent<Train>();
        t.workerHome.Reset(&Anchor(root, "WorkerHome", {-6, 0, -6}));
        t.deposit.Reset(&Anchor(root, "Deposit", {-4, 1, -6}));
        t.depositStand.Reset(&Anchor(root, "DepositStand", {-4, 0, -5}));
        t.superWorkerPoint.Reset(&Anchor(root, "SuperWorkerPoint", {0, 0, -6}));
        t.leftWaypoint0.Reset(&Anchor(root, "Left0", {-9, 0, -8}));
        t.leftWaypoint1.Reset(&Anchor(root, "Left1", {-2, 0, -8}));
        t.rightWaypoint0.Reset(&Anchor(root, "Right0", {-9, 0, -3}));
        t.rightWaypoint1.Reset(&Anchor(root, "Right1", {-2, 0, -3}));
        root.SetActive(true);
        return t;
    }

    // Builds the worker manager, tier manager and deposit on one object. It uses train and game,
    // so SetUp calls it last.
    void MakeCrew() {
        engine::SceneObject& root = world.CreateObject("Workers");
        root.SetActive(false);
        workers = &root.AddComponent<WorkerManager>();
        tiers = &root.AddComponent<WorkerTierManager>();
        deposit = &root.AddComponent<PackageSpawner>();
        engine::Resources& res = world.resources();
        workers->workerTemplate = Ref("Prefab/workers/Worker");
        workers->singleUseWorkerTemplate = Ref("Prefab/workers/SingleUseWorker");
        workers->superWorkerTemplate = Ref("Prefab/workers/SuperWorker");
        workers->ufoTemplate = Ref("Prefab/workers/UFO");
        workers->buildEffect = Ref("Prefab/workers/BuildEffect");
        workers->confettiEffect = Ref("Prefab/workers/Confetti");
        // The components share one object but are linked through these references, which are set
        // before the root is activated.
        workers->tierManager.Reset(tiers);
        workers->packages.Reset(deposit);
        tiers->looks = "Tables/WorkerTierLooks";
        deposit->packageTemplate = Ref("Prefab/packages/Package");
        (void)res;
        root.SetActive(true);
        game->workers.Reset(workers);
        // Attached once the package template and the links are in place. The deposit passes the
        // train on to the worker manager, so this one call serves both.
        deposit->AttachTrain(*train);
    }

    // The supporter manager with the game's supporter templates, under the crew's object.
    SupporterManager& MakeSupporters() {
        // The new object hangs under the workers' object, so MakeCrew must have run before.
        engine::SceneObject& root = world.CreateObject("Supporters", &workers->sceneObject());
        root.SetActive(false);
        supporters = &root.AddComponent<SupporterManager>();
        supporters->dogTemplate = Ref("Prefab/supporters/WorkerDog");
        supporters->megaphoneTemplate = Ref("Prefab/supporters/MegaphoneMan");
        supporters->droneTemplate = Ref("Prefab/supporters/MedivacDrone");
        supporters->workers.Reset(workers);
        root.SetActive(true);
        return *supporters;
    }

    // Records both the path and the loaded target. A missing template fails the test with its
    // path; EXPECT is used because ASSERT cannot return from a function that has a return value.
    engine::TemplateRef Ref(const std::string& path) {
        engine::TemplateRef r;
        r.path = path;
        r.target = world.resources().LoadTemplate(path);
        EXPECT_NE(r.target, nullptr) << path;
        return r;
    }

    // Creates a station and makes it the current one.
    Station& MakeStation(const std::vector<station_test::Block>& blocks, glm::vec3 siteCenter = {2, 1, 2},
                         glm::vec3 siteSize = {12, 4, 12}) {
        templates.push_back(std::make_unique<engine::Template>(
            "Test/Station", StationWithSite(blocks, siteCenter, siteSize)));
        engine::InstantiateOptions options;
        options.parent = &stations->sceneObject();
        engine::SceneObject* root = engine::Instantiate(world, *templates.back(), options);
        EXPECT_NE(root, nullptr);
        Station* s = root ? root->GetComponent<Station>() : nullptr;
        // The station must be initialised as soon as it is created, with no frame run in between,
        // because callers go on to use it at once.
        EXPECT_TRUE(s && s->IsInitialised());
        // A second call replaces the current station, but the earlier one stays in the world,
        // since nothing here destroys it.
        stations->current.Reset(s);
        return *s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Runs frames until `done` holds or `limit` frames have passed; true when it held.
    template <class F>
    bool RunUntil(F done, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Frame(kFrame);
        }
        // One more test after the last frame; with a limit of 0 it is the only one.
        return done();
    }

    // The crew at `count` workers of tier `tier`, spawned (hidden on the train).
    void Crew(int count, int tier = 0) {
        // The fields are written first because UpdateTier works from them. With
        // prevTierWorkerCount at 0 the whole crew is of the one tier.
        workers->currentTier = tier;
        workers->curTierWorkerCount = count;
        workers->prevTierWorkerCount = 0;
        workers->UpdateTier();
    }
    // The index is checked by at(), which throws when it is beyond the crew, so call Crew with a
    // larger count first.
    Worker& W(size_t i) { return *workers->workers.at(i).get(); }
};

}  // namespace Tollerby::Systems::crew_test
