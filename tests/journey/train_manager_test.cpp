/*
 * Checks how the train manager picks, spawns and swaps trains, using two small templates, Steam at
 * level 0 and Modern at level 1. SetLevel or Spawn makes the train for a level, while ChangeTrain
 * moves to the other one and is obeyed or ignored depending on the state of the journey cycle. A
 * swap has to carry several things along: the saved selection, the package deposit and the speed
 * of the rails.
 */
#include "journey/train_manager.hpp"

#include "building/package_spawner.hpp"
#include "building/worker_manager.hpp"
#include "journey/train.hpp"
#include "journey_fixture.hpp"

namespace Tollerby::journey_test {
namespace {

// Gives a Train on the root plus a child for each name its references use; a reference and its
// child have to be renamed together. The fullSpeed of 12 is the value the running test expects on
// the rails.
std::string TrainJson(const std::string& name) {
    return R"({"name": ")" + name + R"(",
      "components": [{"type": "Train", "brakeTime": 1, "fullSpeed": 12,
        "workerHome": {"ref": "Home"}, "deposit": {"ref": "Deposit"}, "depositStand": {"ref": "Stand"},
        "leftWaypoint0": {"ref": "L0"}, "leftWaypoint1": {"ref": "L1"},
        "rightWaypoint0": {"ref": "R0"}, "rightWaypoint1": {"ref": "R1"}}],
      "children": [{"name": "Home"}, {"name": "Deposit", "position": [0, 0, 3]}, {"name": "Stand"},
                   {"name": "L0"}, {"name": "L1"}, {"name": "R0"}, {"name": "R1"}]})";
}

class TrainManagerTest : public JourneyFixture {
protected:
    TrainManagerTest() {
        trainTemplates.push_back(MakeTemplate("Test/Steam", TrainJson("Steam")));
        trainTemplates.push_back(MakeTemplate("Test/Modern", TrainJson("Modern")));

        engine::SceneObject& crew = world.CreateObject("Workers");
        // Kept inactive until both components exist and the workers know their packages, so
        // neither goes active half wired.
        crew.SetActive(false);
        packages = &crew.AddComponent<Systems::PackageSpawner>();
        workers = &crew.AddComponent<Systems::WorkerManager>();
        workers->packages = packages;
        crew.SetActive(true);

        engine::SceneObject& trainsObject = world.CreateObject("Trains");
        trainsObject.SetActive(false);
        manager = &trainsObject.AddComponent<TrainManager>();
        for (auto& t : trainTemplates) {
            // The reference holds a plain pointer; trainTemplates owns the template and has to
            // keep it for the whole test.
            engine::TemplateRef ref;
            ref.target = t.get();
            manager->trainTemplates.push_back(ref);
        }
        trainsObject.SetActive(true);
        // Set by hand, while the manager's own entry in Game is left for it to make, as the first
        // test checks.
        Game::Instance->workers = workers;
    }

    Systems::Train& Current() { return *manager->current; }

    std::vector<std::unique_ptr<engine::Template>> trainTemplates;
    Systems::PackageSpawner* packages = nullptr;
    Systems::WorkerManager* workers = nullptr;
    TrainManager* manager = nullptr;
};

TEST_F(TrainManagerTest, TheManagerRegistersAndTheLevelSpawnsItsTrain) {
    Settle();
    EXPECT_EQ(Game::Instance->trains.get(), manager);
    TrainManager::SetLevel(1);
    ASSERT_TRUE(manager->current);
    EXPECT_EQ(Current().sceneObject().name(), "Modern");
    EXPECT_EQ(Current().sceneObject().parent(), &manager->sceneObject());
    EXPECT_EQ(packages->train.get(), &Current()) << "the deposit moves onto the train";
    EXPECT_EQ(rails->speed, 0.0f) << "the first train is no replacement: the cycle sets it going";
}

TEST_F(TrainManagerTest, ALevelOutsideTheListIsClamped) {
    Settle();
    // With two templates, -4 goes to index 0 and 7 to index 1.
    for (int32_t level : {-4, 7}) {
        manager->Spawn(level);
        EXPECT_EQ(Current().sceneObject().name(), level < 0 ? "Steam" : "Modern");
    }
}

TEST_F(TrainManagerTest, ChangingTwiceWhileBuildingTogglesAndKeepsTheStationForm) {
    Settle();
    TrainManager::SetLevel(0);
    // The state is set directly, so no journey has to be played to reach the station.
    cycle.state = Game::State::Building;
    // Starting from Steam, the first change gives Modern at level 1 and the second wraps round to
    // Steam at level 0.
    const char* expected[] = {"Modern", "Steam"};
    for (const char* name : expected) {
        SCOPED_TRACE(name);
        engine::SceneObject* old = &Current().sceneObject();
        manager->ChangeTrain();
        EXPECT_EQ(Current().sceneObject().name(), name);
        // Read before the frame at the end of the loop, which carries out the destruction and
        // leaves this pointer dead.
        EXPECT_TRUE(old->isDestroyPending()) << "the replaced train is destroyed";
        EXPECT_EQ(TrainManager::Level(), std::string(name) == "Modern" ? 1 : 0);
        EXPECT_EQ(SaveState::Instance().trainSelect, TrainManager::Level());
        EXPECT_EQ(packages->train.get(), &Current());
        // A train swapped in at the station has to stand there; full speed is only for a swap on
        // the run.
        EXPECT_EQ(rails->speed, 0.0f);
        Frames(1);
    }
}

TEST_F(TrainManagerTest, AChangeWhileRunningKeepsFullSpeed) {
    Settle();
    TrainManager::SetLevel(0);
    cycle.state = Game::State::Running;
    manager->ChangeTrain();
    // The new train takes over at its own fullSpeed at once, without starting from a standstill.
    EXPECT_FLOAT_EQ(rails->speed, 12.0f);
    Frames(1);
    EXPECT_TRUE(LoopPlaying());
}

TEST_F(TrainManagerTest, NoChangeWhileBrakingOrLeaving) {
    Settle();
    TrainManager::SetLevel(0);
    for (Game::State state : {Game::State::Braking, Game::State::Leaving}) {
        cycle.state = state;
        // The same train must remain, so the object is compared and not its name, which a
        // respawned Steam would share.
        Systems::Train* before = manager->current.get();
        manager->ChangeTrain();
        EXPECT_EQ(manager->current.get(), before);
        EXPECT_EQ(TrainManager::Level(), 0);
        EXPECT_EQ(SaveState::Instance().trainSelect, 0);
    }
}

TEST_F(TrainManagerTest, ATemplateWithoutATrainIsReported) {
    Settle();
    auto broken = MakeTemplate("Test/Broken", R"({"name": "Cart"})");
    // Replaces Modern with a root that has a name but no components.
    manager->trainTemplates[1].target = broken.get();
    engine::log::Capture log;
    manager->Spawn(1);
    EXPECT_EQ(log.Matching("has no Train on its root").size(), 1u);
    // Nothing was spawned earlier in this test, so an empty current shows that the rejected object
    // was not kept as the train.
    EXPECT_FALSE(manager->current);
}

}  // namespace
}  // namespace Tollerby::journey_test
