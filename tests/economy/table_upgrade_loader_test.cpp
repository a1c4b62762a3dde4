/*
 * Tests how upgrade tables get from JSON files into a world. Most tests write a small content
 * folder, open a world on it, call LoadInto and read the result back through UpgradeManager, which
 * answers for the current world. Two others look at the game's own tables and at the script that
 * generates them. The failure tests pair the false return with captured log lines, and check that
 * one bad table does not take the sound ones with it.
 */
#include "economy/table_upgrade_loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "economy/upgrade_manager.hpp"
#include "game/game_state.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {
namespace {

namespace fs = std::filesystem;

class TableUpgradeLoaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // dir stays empty in tests that never call MakeContent, so there is nothing to delete for
        // them.
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A content folder with small good tables, then `edit` applied.
    std::string MakeContent() {
        // The process id keeps test processes running side by side out of each other's folder.
        // Within one process the path is the same on each call.
        dir = fs::temp_directory_path() / ("ramblewick-tables-" + std::to_string(getpid()));
        // Clears what an earlier call left, so a file broken by one case cannot leak into the
        // next.
        fs::remove_all(dir);
        fs::create_directories(dir / "Tables");
        // Tables are named without ".json", though the files carry it. UnitIncome appears twice on
        // purpose: A, then B, so a test can tell which entry wins.
        Write(
            "Tables/UpgradeTables.json",
            R"({"outGamePrices":{"UnitIncome":"Tables/A","OfflineEarning":"Tables/A","UnitIncome":"Tables/B"},)"
            R"("inGamePrices":{"WorkerCount":"Tables/A"},"supporterPrices":{"WorkerDog":"Tables/B"},)"
            R"("stationReward":"Tables/B","timeAttackReward":"Tables/B","progressReward":"Tables/A",)"
            R"("craftTimes":"Tables/A","cleanTimes":"Tables/A","buildTimes":"Tables/A"})");
        Write("Tables/A.json", R"({"values":[1,2,3]})");
        Write("Tables/B.json", R"({"values":[10,20]})");
        return dir.string();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file. An existing file is replaced, which is how tests spoil one of the
    // good tables.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    fs::path dir;
};

TEST_F(TableUpgradeLoaderTest, TheGamesTablesLoadWholeAndCoverEveryStation) {
    engine::log::Capture capture;
    engine::World world;
    ASSERT_TRUE(TableUpgradeLoader::LoadInto(world));
    EXPECT_EQ(capture.CountErrors(), 0u);

    const size_t stations = static_cast<size_t>(UpgradeManager::Counts().StationLength());
    const UpgradeTables& tables = UpgradeManager::Tables();
    for (const auto* table : {&tables.stationReward, &tables.timeAttackReward, &tables.craftTimes,
                              &tables.cleanTimes, &tables.buildTimes})
        EXPECT_EQ(table->size(), stations);
    // Three marks per station in one flat list: mark m of station s sits at s * 3 + m, so station
    // 2 owns entries 6 to 8. The size is only expected, not asserted, before the loop below
    // indexes by it.
    EXPECT_EQ(UpgradeManager::progressReward.size(), 3 * stations);
    for (int32_t k = 0; k < KindCount<UpgradeKind>(); ++k) {
        const auto kind = static_cast<UpgradeKind>(k);
        // Asserted before the lookup below, so a kind without prices is reported by name and ends
        // the test.
        ASSERT_TRUE(UpgradeManager::Prices.count(kind)) << KindName(kind);
        // Long enough for the price shown at the max level.
        EXPECT_GE(static_cast<int32_t>(UpgradeManager::Prices[kind].size()),
                  UpgradeManager::GetMaxLevel(kind) + 1)
            << KindName(kind);
    }
    for (int32_t k = 0; k < KindCount<InGameUpgradeKind>(); ++k)
        EXPECT_GE(UpgradeManager::GetMaxLevel(static_cast<InGameUpgradeKind>(k)), 1);
    for (int32_t k = 0; k < KindCount<SupporterKind>(); ++k)
        EXPECT_GE(UpgradeManager::GetMaxLevel(static_cast<SupporterKind>(k)), 1);
    // Every station hands out at least one supporter among its three marks.
    for (size_t s = 0; s < stations; ++s) {
        int supporters = 0;
        for (size_t m = 0; m < 3; ++m) {
            const int64_t code = UpgradeManager::progressReward[s * 3 + m];
            // Codes 1 to 3 count as supporters, and the bool adds 0 or 1. Codes from 4 up are
            // valid rewards of another sort, so the next check rejects just zero and negatives.
            supporters += code >= 1 && code <= 3;
            EXPECT_TRUE((code >= 1 && code <= 3) || code >= 4) << "station " << s;
        }
        EXPECT_GE(supporters, 1) << "station " << s;
    }
}

TEST_F(TableUpgradeLoaderTest, GeneratedTablesMatchTheGeneratorAndPaceWell) {
    // Two steps up from the fixtures folder, as from /r/tests/fixtures to /r. The macro must not
    // end in a slash, since that would use up one of the steps.
    const fs::path root = fs::path(RAMBLEWICK_TEST_FIXTURES_DIR).parent_path().parent_path();
    // A machine without Python skips the test rather than failing it.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string command = "python3 " + (root / "tools" / "gen_tables.py").string() + " --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(TableUpgradeLoaderTest, AuthoredOrderDecidesAndLaterEntriesReplace) {
    engine::World world(engine::World::Options{1, MakeContent()});
    ASSERT_TRUE(TableUpgradeLoader::LoadInto(world));
    // With UnitIncome written twice, the later B replaces A. A loader that kept the first entry
    // would give 1, 2, 3 here.
    EXPECT_EQ(UpgradeManager::Prices[UpgradeKind::UnitIncome], (std::vector<int64_t>{10, 20}));
    EXPECT_EQ(UpgradeManager::Prices[UpgradeKind::OfflineEarning], (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(UpgradeManager::stationReward.get(), (std::vector<int64_t>{10, 20}));
    // WorkerCount uses table A with three values, and the highest level is one less than that
    // count.
    EXPECT_EQ(UpgradeManager::GetMaxLevel(InGameUpgradeKind::WorkerCount), 2);
}

TEST_F(TableUpgradeLoaderTest, TablesGoToTheWorldNamedEvenWhenAnotherIsCurrent) {
    engine::World loaded(engine::World::Options{1, MakeContent()});
    engine::World other;
    // Makes the current world differ from the one passed to LoadInto, so a loader that wrote
    // through the current world would fail both checks below.
    other.MakeCurrent();
    ASSERT_TRUE(TableUpgradeLoader::LoadInto(loaded));
    EXPECT_TRUE(UpgradeManager::stationReward.empty()) << "the current world keeps none";
    // Reads the state of the named world directly, because UpgradeManager would answer for the
    // other one.
    EXPECT_EQ(GameState::Of(loaded).upgradeTables.stationReward, (std::vector<int64_t>{10, 20}));
}

TEST_F(TableUpgradeLoaderTest, TheComponentLoadsWhenCreated) {
    engine::World world(engine::World::Options{1, MakeContent()});
    // Adding the component is all it takes: no LoadInto call and no frame follows. WorkerDog uses
    // table B, whose two values give a highest level of 1.
    world.CreateObject("Tables").AddComponent<TableUpgradeLoader>();
    EXPECT_EQ(UpgradeManager::GetMaxLevel(SupporterKind::WorkerDog), 1);
}

TEST_F(TableUpgradeLoaderTest, BadTablesNameTheFileAndEntryAndAreLeftOut) {
    // Each case spoils one file. The value cases cover a string, a fraction and
    // 18446744073709551615, which is above the signed 64-bit maximum; the error must give the
    // index of the bad value. A reference to the absent Tables/Gone is blamed on
    // UpgradeTables.json, where the entry stands, and not on the file that does not exist.
    const struct {
        const char* file;
        const char* text;
        const char* named;   // in the error line besides the file
        const char* blamed;  // the file the line names
        // A pointer to member lets one loop check a different table for each case.
        std::vector<int64_t> UpgradeTables::*leftOut;
    } cases[] = {
        {"Tables/B.json", R"({"vals":[1]})", "\"values\" is missing", "B.json",
         &UpgradeTables::stationReward},
        {"Tables/B.json", R"({"values":{"a":1}})", "not a list", "B.json", &UpgradeTables::timeAttackReward},
        {"Tables/B.json", R"({"values":[1,"2"]})", "values[1]", "B.json", &UpgradeTables::stationReward},
        {"Tables/B.json", R"({"values":[1,2.5]})", "values[1]", "B.json", &UpgradeTables::stationReward},
        {"Tables/B.json", R"({"values":[18446744073709551615]})", "values[0]", "B.json",
         &UpgradeTables::stationReward},
        {"Tables/A.json", R"({"values":[1,2)", "A.json", "A.json", &UpgradeTables::craftTimes},
        {"Tables/UpgradeTables.json",
         R"({"outGamePrices":{},"inGamePrices":{},"supporterPrices":{},"timeAttackReward":"Tables/B",)"
         R"("progressReward":"Tables/A","craftTimes":"Tables/A","cleanTimes":"Tables/A","buildTimes":"Tables/A"})",
         "\"stationReward\" is missing", "UpgradeTables.json", &UpgradeTables::stationReward},
        {"Tables/UpgradeTables.json",
         R"({"outGamePrices":{},"inGamePrices":{},"supporterPrices":{},"stationReward":"Tables/Gone",)"
         R"("timeAttackReward":"Tables/B","progressReward":"Tables/A","craftTimes":"Tables/A",)"
         R"("cleanTimes":"Tables/A","buildTimes":"Tables/A"})",
         "\"stationReward\"", "UpgradeTables.json", &UpgradeTables::stationReward},
        {"Tables/UpgradeTables.json",
         R"({"outGamePrices":{},"inGamePrices":{},"supporterPrices":{},"stationReward":7,)"
         R"("timeAttackReward":"Tables/B","progressReward":"Tables/A","craftTimes":"Tables/A",)"
         R"("cleanTimes":"Tables/A","buildTimes":"Tables/A"})",
         "\"stationReward\" is not the name of a table", "UpgradeTables.json", &UpgradeTables::stationReward},
    };
    for (const auto& c : cases) {
        // Rebuilds the good folder on each pass, so the file written next is the only bad one.
        const std::string content = MakeContent();
        Write(c.file, c.text);
        // A new capture and a new world per case, so neither an old error line nor an old table
        // can satisfy the checks.
        engine::log::Capture capture;
        engine::World world(engine::World::Options{1, content});
        EXPECT_FALSE(TableUpgradeLoader::LoadInto(world)) << c.text;
        EXPECT_TRUE((UpgradeManager::Tables().*c.leftOut).empty()) << c.text;
        bool found = false;
        // One single error line must hold both the fragment and the file name. Further errors are
        // allowed, since a broken B.json is used by several entries.
        for (const auto& line : capture.lines())
            found |= line.level == engine::log::Level::Error &&
                     line.text.find(c.named) != std::string::npos &&
                     line.text.find(c.blamed) != std::string::npos;
        EXPECT_TRUE(found) << c.text;
        // cleanTimes comes from table A, so it must be filled in every case but the one that
        // breaks A.json, which is the craftTimes case. This proves that loading goes on past a bad
        // table.
        EXPECT_FALSE(UpgradeManager::cleanTimes.empty() && c.leftOut != &UpgradeTables::craftTimes) << c.text;
    }
}

TEST_F(TableUpgradeLoaderTest, UnknownKindsAndMissingDictionariesAreLeftOut) {
    const std::string content = MakeContent();
    // Three faults at once: an unknown kind ahead of a good one, no inGamePrices at all, and a
    // list where supporterPrices needs an object.
    Write("Tables/UpgradeTables.json",
          R"({"outGamePrices":{"Turbo":"Tables/A","UnitIncome":"Tables/A"},"supporterPrices":[],)"
          R"("stationReward":"Tables/B","timeAttackReward":"Tables/B","progressReward":"Tables/A",)"
          R"("craftTimes":"Tables/A","cleanTimes":"Tables/A","buildTimes":"Tables/A"})");
    engine::log::Capture capture;
    engine::World world(engine::World::Options{1, content});
    EXPECT_FALSE(TableUpgradeLoader::LoadInto(world));
    // UnitIncome is the one entry left, so the unknown Turbo before it was skipped without ending
    // the dictionary.
    EXPECT_EQ(UpgradeManager::Prices.size(), 1u);
    EXPECT_TRUE(UpgradeManager::InGamePrices.empty());
    EXPECT_EQ(capture.Matching("outGamePrices.Turbo").size(), 1u);
    EXPECT_EQ(capture.Matching("\"inGamePrices\" is missing").size(), 1u);
    EXPECT_EQ(capture.Matching("\"supporterPrices\" is not an object").size(), 1u);
}

TEST_F(TableUpgradeLoaderTest, AMissingTableFileLeavesTheGameWithoutTables) {
    engine::log::Capture capture;
    engine::World world(engine::World::Options{1, MakeContent()});
    // The folder's own tables are good, so the failure comes from the name alone, and the loader
    // does not fall back to UpgradeTables.json.
    EXPECT_FALSE(TableUpgradeLoader::LoadInto(world, "Tables/Nowhere"));
    EXPECT_TRUE(UpgradeManager::Prices.empty());
    EXPECT_TRUE(UpgradeManager::stationReward.empty());
    EXPECT_FALSE(capture.Matching("Nowhere.json").empty());
}

}  // namespace
}  // namespace Tollerby
