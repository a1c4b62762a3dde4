// Whether a file is this game's preference store: another program's database, or one of a later
// version of the game, is told apart by looking, and looking writes nothing.

#include "platform/storage/store_form_check.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/store_files.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

using store_test::Bytes;
using store_test::kOurTables;
using store_test::MakeDatabase;
using store_test::TempDb;

struct ForeignStore {
    std::string name;
    std::string sql;  // empty: `bytes` is written instead
    std::string bytes;
    std::string reason;  // part of what the check says
};

class StoreOfAnotherForm : public ::testing::TestWithParam<ForeignStore> {};

// Another program's database, or this game's of a later version, is refused before anything is
// written: no table is added, no journal mode changed, not a byte nor the modification time.
TEST_P(StoreOfAnotherForm, IsRefusedAndLeftAsItIs) {
    const ForeignStore& c = GetParam();
    const std::string path = TempDb("foreign-" + c.name + ".sqlite3");
    if (c.sql.empty()) {
        std::ofstream(path, std::ios::binary) << c.bytes;
    } else {
        MakeDatabase(path, c.sql);
    }
    // Far enough back that any write would show.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(3);
    fs::last_write_time(path, then);
    const std::string before = Bytes(path);

    std::string why;
    EXPECT_FALSE(IsStoreOfOurForm(path, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(fs::last_write_time(path), then);
    EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0) << "nothing journalled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOfAnotherForm,
    ::testing::Values(
        ForeignStore{
            "OtherTables",
            "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('hi');",
            "", "it holds the table \"notes\""},
        ForeignStore{"OurNamesOtherColumns",
                     "CREATE TABLE text_values (key TEXT PRIMARY KEY, value BLOB, updated INTEGER);", "",
                     "its table \"text_values\" has other columns"},
        ForeignStore{"OurNamesWithoutThePrimaryKey",
                     "CREATE TABLE int_values (key TEXT, value INTEGER NOT NULL);", "",
                     "its table \"int_values\" has other columns"},
        ForeignStore{"OurTablesAndAnotherOne", std::string(kOurTables) + "CREATE TABLE extra (x);", "",
                     "it holds the table \"extra\""},
        ForeignStore{"OurTablesAndAView", std::string(kOurTables) + "CREATE VIEW levels AS SELECT 1;", "",
                     "it holds the view \"levels\""},
        ForeignStore{"AnotherProgramsId", std::string(kOurTables) + "PRAGMA application_id = 1234;", "",
                     "application id 1234"},
        ForeignStore{"ALaterVersion", std::string(kOurTables) + "PRAGMA user_version = 2;", "",
                     "later version of the game (store version 2)"},
        ForeignStore{"AnotherProgramsInWalMode",
                     "PRAGMA journal_mode = WAL; CREATE TABLE notes (id INTEGER PRIMARY KEY);", "",
                     "it holds the table \"notes\""},
        ForeignStore{"NotADatabase", "", std::string(3000, 'x'), "not a database"}),
    [](const ::testing::TestParamInfo<ForeignStore>& param) { return param.param.name; });

struct OurFile {
    std::string name;
    std::string sql;  // empty: no database is made
    bool file;        // an (empty) file is there
};

class StoreOfOurForm : public ::testing::TestWithParam<OurFile> {};

TEST_P(StoreOfOurForm, IsTakenAsOurs) {
    const OurFile& c = GetParam();
    const std::string path = TempDb("ours-" + c.name + ".sqlite3");
    if (!c.sql.empty())
        MakeDatabase(path, c.sql);
    else if (c.file)
        std::ofstream(path, std::ios::binary).flush();
    const std::string before = Bytes(path);
    std::string why;
    EXPECT_TRUE(IsStoreOfOurForm(path, &why)) << why;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(fs::exists(path), c.file || !c.sql.empty()) << "looking makes no file";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOfOurForm,
    ::testing::Values(OurFile{"NoFile", "", false}, OurFile{"AnEmptyFile", "", true},
                      OurFile{"OurTables", kOurTables, true},
                      // Written by hand, in other letter case: still this game's tables.
                      OurFile{"OurTablesInOtherLetterCase",
                              "create table TEXT_VALUES (KEY text primary key, VALUE text not null);"
                              "create table int_values (key text primary key, value integer not null);",
                              true}),
    [](const ::testing::TestParamInfo<OurFile>& param) { return param.param.name; });

}  // namespace
}  // namespace engine
