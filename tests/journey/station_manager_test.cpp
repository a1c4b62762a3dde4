/*
 * Runs the station manager against a small content folder written to disk, with three tiny
 * stations whose block counts and depths differ so that results tell them apart. A load goes
 * through SpawnAsync, spread over frames, or Spawn, done on return; both leave the station in
 * asyncResult, and LoadEnd reports when its blocks have registered. SpawnAsyncEnd then makes it
 * current and destroys the one before. The tests also follow the read-ahead of the next station,
 * the placing of stations along z, and the log lines that bad templates give.
 */
#include "journey/station_manager.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "building/station.hpp"
#include "building/station_test_support.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "game/game_state.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {
namespace {

namespace fs = std::filesystem;
using station_test::Block;

// A content folder of its own: the loader scene and a few station templates.
class ContentFolder {
public:
    ContentFolder() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps
        // apart the folders made within one process.
        root_ = fs::temp_directory_path() /
                ("ramblewick-stations-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root_ / "Prefab/stations");
        fs::create_directories(root_ / "Scenes");
        Write(
            "Scenes/prefabLoader.json",
            R"({"name": "prefabLoader", "objects": [{"name": "TemplateLoader", "components": [{"type": "TemplateLoader"}]}]})");
    }
    ~ContentFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor:
        // an exception leaving it would end the program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        // The stream is a temporary, closed at the end of the statement, so the text is on file
        // before the next load reads it. An existing file is replaced, which the reload test
        // relies on.
        std::ofstream(root_ / relative) << text;
    }
    void Station(const std::string& name, const std::vector<Block>& blocks) const {
        Write("Prefab/stations/" + name + ".json", station_test::StationJson(blocks, name).dump());
    }
    std::string path() const { return root_.string(); }

private:
    fs::path root_;
};

// Rows of cubes from z = front to z = back.
std::vector<Block> Depth(int front, int back, int width = 2) {
    std::vector<Block> blocks;
    for (int z = front; z <= back; ++z)
        for (int x = 0; x < width; ++x)
            blocks.push_back({{static_cast<float>(x), 0.5f, static_cast<float>(z)}});
    return blocks;
}

class StationManagerTest : public ::testing::Test {
protected:
    // The folder is declared before the world, so it exists when Options asks for its path and is
    // removed only after the world has gone.
    StationManagerTest() : world(Options(content)) {
        engine::log::SetConsoleOutput(false);
        RegisterGameComponents(world.services().components());
        // Rows times width gives the block counts that tests tell stations by: Shallow has 3 * 2 =
        // 6, Deep has 6 * 2 = 12 and Last has 1 * 3 = 3.
        content.Station("Shallow", Depth(0, 2));
        content.Station("Deep", Depth(-4, 1));
        content.Station("Last", Depth(0, 0, 3));
        // Valid JSON that lacks a station component on its root, for the tests of rejected
        // templates.
        content.Write("Prefab/stations/NotAStation.json",
                      R"({"name": "NotAStation", "children": [{"name": "Blocks"}]})");
        engine::SceneObject& site = world.CreateObject("Stations");
        // Not at the origin, so that a mix-up of local and world positions shows: a front row at
        // offset 7 lies at world z 3 + 7 = 10.
        site.transform().SetLocalPosition({5.0f, 0.0f, 3.0f});
        manager = &site.AddComponent<StationManager>();
        manager->StationTemplateNames = {"Shallow", "Deep", "Last"};
        manager->zPosOffset = 7;
    }

    static engine::World::Options Options(const ContentFolder& c) {
        engine::World::Options o;
        o.contentDir = c.path();
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
    }
    bool FramesUntilLoaded(int max = 120) {
        // LoadEnd is asked before each frame, so a finished load costs no further frame, and the
        // cap ends the wait for a load that fails.
        for (int i = 0; i < max && !manager->LoadEnd(); ++i) world.Frame(1.0 / 60);
        return manager->LoadEnd();
    }
    // World z of the front block row (the blocks' centres).
    static float FrontRowZ(const Station& s) {
        // Starts above any real z, so a station without blocks gives 1e9 and fails the comparison
        // instead of passing by chance.
        float z = 1e9f;
        for (const auto& u : s.units) z = std::min(z, u->sceneObject().transform().position().z);
        return z;
    }

    ContentFolder content;
    engine::World world;
    StationManager* manager = nullptr;
};

TEST_F(StationManagerTest, IndicesAreClamped) {
    // Three templates give the indices 0 to 2; levels below go to the first and levels above to
    // the last.
    const std::pair<int, int> cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {6, 2}};
    for (const auto& [level, expected] : cases) EXPECT_EQ(manager->ClampIndex(level), expected) << level;
    EXPECT_EQ(manager->StationLength(), 3);
}

TEST_F(StationManagerTest, SpawnAsyncBeyondTheEndLoadsTheLastTemplate) {
    manager->SpawnAsync(manager->StationLength() + 3);
    ASSERT_TRUE(FramesUntilLoaded());
    EXPECT_EQ(manager->asyncResult->sceneObject().name(), "Last");
    EXPECT_EQ(manager->asyncResult->sceneObject().parent(), &manager->sceneObject());
}

TEST_F(StationManagerTest, LoadEndTurnsTrueOnlyOnceTheStationHasRegistered) {
    manager->SpawnAsync(1);
    EXPECT_FALSE(manager->LoadEnd());
    EXPECT_FALSE(StationManager::asyncLoadEnd);
    int frames = 0;
    // Set if a frame ends with the station already in asyncResult but its blocks not yet
    // registered, the state in which LoadEnd has to stay false.
    bool sawUnregistered = false;
    while (!manager->LoadEnd() && frames < 120) {
        world.Frame(1.0 / 60);
        ++frames;
        if (manager->asyncResult && !manager->asyncResult->IsDoneRegister()) sawUnregistered = true;
    }
    ASSERT_TRUE(manager->LoadEnd());
    EXPECT_TRUE(sawUnregistered) << "the station was delivered before its blocks had registered";
    EXPECT_GT(frames, 2);
    EXPECT_TRUE(StationManager::asyncLoadEnd);
    EXPECT_FALSE(manager->current) << "a background load does not replace the current station";

    // Replaces a finished load, so LoadEnd being true here could be left over from before; the
    // name check shows that the new station is the one delivered.
    manager->Spawn(0);
    EXPECT_TRUE(manager->LoadEnd()) << "a load at once has registered on return";
    EXPECT_EQ(manager->asyncResult->sceneObject().name(), "Shallow");
}

TEST_F(StationManagerTest, EachLoadReadsTheStationFileAgainOnceItsStationStands) {
    // Stations are megabytes of parsed content each: none stays cached after its station is made,
    // which shows as a file changed between two loads being read afresh, in both kinds of load.
    struct Case {
        const char* what;
        bool background;
    };
    for (const Case c : {Case{"in the background", true}, Case{"at once", false}}) {
        // Restores the 12-block file, since the previous case left the 3-block one behind.
        content.Station("Deep", Depth(-4, 1));
        const auto load = [&] {
            if (c.background) {
                manager->SpawnAsync(1);
                EXPECT_TRUE(FramesUntilLoaded()) << c.what;
            } else {
                manager->Spawn(1);
            }
            return manager->asyncResult ? manager->asyncResult->units.size() : size_t{0};
        };
        EXPECT_EQ(load(), 12u) << c.what;
        // Checked after a finished load, when the parsed tree is no longer kept and a pointer to
        // it would dangle.
        EXPECT_EQ(GameState::Of(world).templateLoaderTarget, nullptr)
            << c.what << ": the template loader must not keep pointing at the dropped tree";
        // Same name, different content: a tree kept from the first load would give 12 blocks again
        // instead of 3.
        content.Station("Deep", Depth(0, 0, 3));
        EXPECT_EQ(load(), 3u) << c.what << ": the second load read the file again";
    }
}

TEST_F(StationManagerTest, TheNextStationIsReadAheadAndAGuessNotTakenIsDropped) {
    engine::Resources& resources = world.resources();
    // Returns the number of frames until LoadEnd, or 120 if the load never finishes.
    const auto framesToLoad = [&](int level) {
        manager->SpawnAsync(level);
        int frames = 0;
        while (!manager->LoadEnd() && frames < 120) {
            world.Frame(1.0 / 60);
            ++frames;
        }
        return frames;
    };
    // Nothing has been read ahead before this first load, so it gives the frame count to compare
    // with. The next load has twice the blocks, but both stations are small enough to be created
    // in one frame's share.
    const int unread = framesToLoad(0);
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Deep")) << "the journey's next station";
    EXPECT_EQ(framesToLoad(1), unread) << "read ahead, the load still takes its usual frames";
    EXPECT_EQ(manager->asyncResult->units.size(), 12u);
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Last"));
    // The load of Deep left Last as the guess; going back to station 0 makes that guess wrong.
    framesToLoad(0);  // not the station guessed
    EXPECT_FALSE(resources.IsPrefetching("Prefab/stations/Last")) << "the guess is let go";
    framesToLoad(2);
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Shallow"))
        << "after the last station comes the first";
    // Station 0 was guessed after the last one, so this load drops Shallow and then guesses Last,
    // the one after Deep.
    manager->Spawn(1);
    EXPECT_FALSE(resources.IsPrefetching("Prefab/stations/Shallow"));
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Last")) << "a load at once reads ahead too";
}

TEST_F(StationManagerTest, AStationReadAheadIsTakenByItsLoadOrLetGoByAnother) {
    engine::Resources& resources = world.resources();
    manager->ReadAhead(7);  // clamped, as loads are
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Last"));
    manager->SpawnAsync(2);
    // Asked before a frame has run: SpawnAsync takes the read over in the call itself.
    EXPECT_FALSE(resources.IsPrefetching("Prefab/stations/Last")) << "the load took the read over";
    ASSERT_TRUE(FramesUntilLoaded());
    EXPECT_EQ(manager->asyncResult->units.size(), 3u);

    // Replaces whatever the finished load guessed, so that the next Spawn meets a guess it doesn't
    // want.
    manager->ReadAhead(1);
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Deep"));
    manager->Spawn(2);
    EXPECT_FALSE(resources.IsPrefetching("Prefab/stations/Deep")) << "a guess not taken is let go";
    EXPECT_TRUE(resources.IsPrefetching("Prefab/stations/Shallow")) << "and the next one is read ahead";
}

TEST_F(StationManagerTest, StationsOfDifferentDepthsShareTheirFrontRow) {
    manager->Spawn(0);
    Station& shallow = *manager->asyncResult;
    ASSERT_EQ(shallow.minZ, 0);
    EXPECT_FLOAT_EQ(FrontRowZ(shallow), 3.0f + 7.0f);
    // The local z is zPosOffset - minZ. Here that is 7 - 0 = 7.
    EXPECT_FLOAT_EQ(shallow.transform().localPosition().z, 7.0f);

    manager->SpawnAsync(1);
    ASSERT_TRUE(FramesUntilLoaded());
    manager->SpawnAsyncEnd();
    Station& deep = *manager->current;
    ASSERT_EQ(deep.minZ, -4);
    // With blocks reaching back to z -4 the root moves out to 7 + 4 = 11, and the front row is
    // again at world z 3 + 11 - 4 = 10.
    EXPECT_FLOAT_EQ(deep.transform().localPosition().z, 11.0f);
    EXPECT_FLOAT_EQ(FrontRowZ(deep), 3.0f + 7.0f);
    EXPECT_FLOAT_EQ(deep.transform().position().x, 5.0f);
}

TEST_F(StationManagerTest, SpawnAsyncEndWithoutACurrentStationOnlyPromotes) {
    manager->SpawnAsync(0);
    ASSERT_TRUE(FramesUntilLoaded());
    // A plain pointer kept only for comparing; the Ref in current tells whether the station still
    // lives.
    Station* loaded = manager->asyncResult.get();
    manager->SpawnAsyncEnd();
    EXPECT_EQ(manager->current.get(), loaded);
    // Destruction takes effect in a frame, so a station wrongly marked for it would only be missed
    // after some have run.
    Frames(2);
    EXPECT_TRUE(manager->current) << "the promoted station is not destroyed";
    // A repeated call keeps it too.
    manager->SpawnAsyncEnd();
    // On the repeated call the loaded station and the current one are the same object, which must
    // not be taken for the one left behind.
    Frames(1);
    EXPECT_EQ(manager->current.get(), loaded);
}

TEST_F(StationManagerTest, SpawnAsyncEndReplacesTheStationLeftBehind) {
    manager->SpawnAsync(0);
    ASSERT_TRUE(FramesUntilLoaded());
    manager->SpawnAsyncEnd();
    // A Ref turns false once its object is destroyed, so the test can ask about the old station
    // after it has gone.
    engine::Ref<Station> first = manager->current;
    manager->SpawnAsync(1);
    ASSERT_TRUE(FramesUntilLoaded());
    EXPECT_TRUE(first) << "the previous station stays until the new one is made current";
    manager->SpawnAsyncEnd();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(manager->current->sceneObject().name(), "Deep");
}

TEST_F(StationManagerTest, ALoadedStationThatNeverBecameCurrentIsReplaced) {
    manager->Spawn(0);
    // Never passed to SpawnAsyncEnd, so it isn't current; the next load has to clear it away or
    // two stations would stand on the site.
    engine::Ref<Station> unpromoted = manager->asyncResult;
    manager->Spawn(2);
    Frames(1);
    EXPECT_FALSE(unpromoted);
    EXPECT_EQ(manager->asyncResult->sceneObject().name(), "Last");
}

TEST_F(StationManagerTest, SpawnDebugShowsTheStationCompleteAndFramed) {
    int framed = 0;
    // The hook counts calls through a reference to a local, so it is good for this test body only.
    manager->frameStation = [&framed](Station&) { ++framed; };
    manager->SpawnDebug(1);
    // Current without a call to SpawnAsyncEnd: the debug path promotes the station itself.
    ASSERT_TRUE(manager->current);
    Station& s = *manager->current;
    EXPECT_TRUE(s.IsDoneRegister());
    EXPECT_EQ(framed, 1);
    EXPECT_FLOAT_EQ(FrontRowZ(s), 3.0f + 7.0f);
    Frames(1);
    for (const auto& u : s.units) EXPECT_TRUE(u->sceneObject().activeInHierarchy());
}

TEST_F(StationManagerTest, RegistersIntoGameOnceItExists) {
    // Lets the manager run without a Game first, so it can't rely on finding one when it starts.
    Frames(2);
    engine::SceneObject& g = world.CreateObject("Game");
    Game& game = g.AddComponent<Game>();
    Frames(2);
    EXPECT_EQ(game.stations.get(), manager);
}

// One template that can't be loaded, with the text its log line must contain.
struct BadCase {
    const char* what;
    std::string name;
    std::string expectedInLine;
};

TEST_F(StationManagerTest, BadTemplatesGiveOneLineAndNoStation) {
    const BadCase cases[] = {
        {"a name that names no file", "Missing", "Prefab/stations/Missing"},
        {"a file that is not a station template", "NotAStation", "Prefab/stations/NotAStation"},
    };
    for (const BadCase& c : cases) {
        manager->StationTemplateNames = {c.name};
        {
            // Each kind of load gets its own capture, so the single line expected is counted for
            // that load alone.
            engine::log::Capture log;
            // Long enough for the background load to fail, and for a message repeated in later
            // frames to push the count above one.
            manager->SpawnAsync(0);
            Frames(60);
            EXPECT_FALSE(manager->LoadEnd()) << c.what;
            EXPECT_FALSE(manager->asyncResult) << c.what;
            ASSERT_EQ(log.lines().size(), 1u) << c.what;
            EXPECT_NE(log.lines()[0].text.find(c.expectedInLine), std::string::npos) << log.lines()[0].text;
        }
        {
            engine::log::Capture log;
            // No frames follow: a load at once must have reported its failure by the time it
            // returns.
            manager->Spawn(0);
            EXPECT_FALSE(manager->LoadEnd()) << c.what;
            ASSERT_EQ(log.lines().size(), 1u) << c.what;
            EXPECT_NE(log.lines()[0].text.find(c.expectedInLine), std::string::npos) << log.lines()[0].text;
        }
    }
}

TEST_F(StationManagerTest, ARootThatNestsANonStationIsRejectedAfterCreation) {
    // The file itself only points to another template, so what its root really is shows only when
    // the object is made. By then there is an object to clean up as well as an error to report.
    content.Write("Prefab/stations/Nested.json", R"({"template": "Prefab/stations/NotAStation"})");
    manager->StationTemplateNames = {"Nested"};
    engine::log::Capture log;
    manager->SpawnAsync(0);
    Frames(60);
    EXPECT_FALSE(manager->LoadEnd());
    EXPECT_EQ(log.Matching("not a station template").size(), 1u);
    // The created root carries the nested template's name, so that is the name to search for.
    EXPECT_EQ(world.Find("NotAStation"), nullptr) << "the stray object is destroyed";
}

TEST_F(StationManagerTest, NoTemplatesNamedIsReportedNotFatal) {
    // With an empty list there is no index to clamp to, so each of the three calls below must stop
    // with one error of its own.
    manager->StationTemplateNames.clear();
    engine::log::Capture log;
    manager->Spawn(4);
    manager->SpawnAsync(4);
    manager->SpawnDebug(4);
    Frames(5);
    EXPECT_FALSE(manager->LoadEnd());
    EXPECT_EQ(log.CountErrors(), 3u);
}

}  // namespace
}  // namespace Tollerby::Systems
