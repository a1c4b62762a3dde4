#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/preference_store.hpp"

namespace fs = std::filesystem;

namespace {
std::string TempDb(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ramblewick-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / name;
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    return file.string();
}
// Makes a database as another program (or another version of the game) would.
void MakeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const kOurTables =
    "CREATE TABLE text_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE int_values (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO text_values VALUES ('Save', '{\"level\":40}');";
}  // namespace

TEST(SqlitePreferenceStore, ValuesSurviveReopening) {
    const std::string path = TempDb("reopen.sqlite3");
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(store);
        store->SetString("Save", "{\"level\":3}");
        store->SetInt("SoundMute", 1);
        store->SetString("quote", "it's \"quoted\"; DROP TABLE text_values; --");
        store->SetString("gone", "x");
        store->DeleteKey("gone");
    }
    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("Save"), "{\"level\":3}");
    EXPECT_EQ(store->GetInt("SoundMute"), 1);
    EXPECT_EQ(store->GetString("quote"), "it's \"quoted\"; DROP TABLE text_values; --");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->GetInt("Save").has_value()) << "texts and integers are separate values";
    EXPECT_EQ(store->GetInt("missing", 7), 7);
}

TEST(SqlitePreferenceStore, AKillDuringABurstOfWritesLeavesEveryKeyAtAnOldOrNewValue) {
    const std::string path = TempDb("kill.sqlite3");
    constexpr int kKeys = 8;
    const std::string big(4096, 'x');  // large values make torn writes likely if they could happen
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        for (int k = 0; k < kKeys; ++k) store->SetString("k" + std::to_string(k), "r0:" + big);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = engine::SqlitePreferenceStore::Open(path);
        if (!store) _exit(3);
        for (int round = 1;; ++round) {
            for (int k = 0; k < kKeys; ++k)
                store->SetString("k" + std::to_string(k), "r" + std::to_string(round) + ":" + big);
            if (round == 3) {
                const char c = 1;
                if (write(ready[1], &c, 1) != 1) _exit(4);
            }
        }
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    usleep(20'000);  // let it get well into later rounds
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    int lowest = INT32_MAX, highest = 0;
    for (int k = 0; k < kKeys; ++k) {
        const auto v = store->GetString("k" + std::to_string(k));
        ASSERT_TRUE(v.has_value()) << k;
        const size_t colon = v->find(':');
        ASSERT_NE(colon, std::string::npos);
        EXPECT_EQ(v->substr(colon + 1), big) << "value of k" << k << " is whole";
        const int round = std::stoi(v->substr(1, colon - 1));
        lowest = std::min(lowest, round);
        highest = std::max(highest, round);
    }
    // Keys are written in order, one transaction each: at most one round apart.
    EXPECT_GE(lowest, 3);
    EXPECT_LE(highest - lowest, 1);
}

TEST(SqlitePreferenceStore, AnUnopenablePathIsReportedNotThrown) {
    std::string error;
    auto store = engine::SqlitePreferenceStore::Open("/proc/no-such-dir/prefs.sqlite3", &error);
    EXPECT_FALSE(store);
    EXPECT_FALSE(error.empty());
}

struct ForeignStore {
    std::string name;
    std::string sql;  // empty: `bytes` is written instead
    std::string bytes;
    std::string reason;  // part of the error
};

class SqlitePreferenceStoreOfAnotherForm : public ::testing::TestWithParam<ForeignStore> {};

// Another program's database, or this game's of a later version, is refused before anything is
// written: no table is added, no journal mode changed, not a byte nor the modification time.
TEST_P(SqlitePreferenceStoreOfAnotherForm, IsRefusedAndLeftAsItIs) {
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

    std::string error;
    auto store = engine::SqlitePreferenceStore::Open(path, &error);
    EXPECT_FALSE(store);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(fs::last_write_time(path), then);
    EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0) << "nothing journalled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePreferenceStoreOfAnotherForm,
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

TEST(SqlitePreferenceStore, AStoreOfOurFormMadeElsewhereIsOpened) {
    // Written by hand, in other letter case: still this game's tables.
    const std::string path = TempDb("ours-by-hand.sqlite3");
    MakeDatabase(path,
                 "create table TEXT_VALUES (KEY text primary key, VALUE text not null);"
                 "create table int_values (key text primary key, value integer not null);"
                 "insert into text_values values ('Save', 'kept');");
    std::string error;
    auto store = engine::SqlitePreferenceStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("Save"), "kept");
    EXPECT_TRUE(store->SetInt("SoundMute", 1));

    const std::string empty = TempDb("empty-file.sqlite3");
    std::ofstream(empty, std::ios::binary).flush();
    auto fresh = engine::SqlitePreferenceStore::Open(empty, &error);
    ASSERT_TRUE(fresh) << "an empty file is a new store: " << error;
    EXPECT_TRUE(fresh->SetString("Save", "{}"));
}
