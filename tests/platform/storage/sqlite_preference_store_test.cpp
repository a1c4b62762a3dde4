/*
 * Runs the preference store against real SQLite files: values written, closed and read back, a
 * writing process killed midway, and paths or databases that are refused. Apart from one path that
 * cannot be opened, the paths come from TempDb, which removes an earlier file with its -wal and
 * -shm companions, so each test starts without old data. On failure Open returns an empty pointer
 * and puts the reason in the error text.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/preference_store.hpp"
#include "platform/storage/store_files.hpp"

namespace fs = std::filesystem;

using engine::store_test::Bytes;
using engine::store_test::MakeDatabase;
using engine::store_test::TempDb;

TEST(SqlitePreferenceStore, ValuesSurviveReopening) {
    const std::string path = TempDb("reopen.sqlite3");
    {
        // The block ends this store's life, so the second Open reads what reached the file, not
        // what an object still held.
        auto store = engine::SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(store);
        store->SetString("Save", "{\"level\":3}");
        store->SetInt("SoundMute", 1);
        // Would end the statement early if values were pasted into the SQL; it must come back
        // letter for letter.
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
        // Closed before the fork: an open SQLite connection must not be carried into a child
        // process.
        auto store = engine::SqlitePreferenceStore::Open(path);
        for (int k = 0; k < kKeys; ++k) store->SetString("k" + std::to_string(k), "r0:" + big);
    }
    // Lets the child say when round 3 is complete, so the kill cannot come before there is
    // something to check.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = engine::SqlitePreferenceStore::Open(path);
        // _exit ends the child without running the exit handlers copied from the test program.
        // Apart from the two _exit calls, the child writes until it is killed.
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
    // With the parent's write end closed, read returns 0 if the child ends early, instead of
    // waiting for ever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    usleep(20'000);  // let it get well into later rounds
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // Holds only if the signal ended the child; leaving through _exit would fail here.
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
        // For "r12:xxx" the colon is at 3, so two characters from position 1 give round 12.
        const int round = std::stoi(v->substr(1, colon - 1));
        lowest = std::min(lowest, round);
        highest = std::max(highest, round);
    }
    // Keys are written in order, one transaction each: at most one round apart.
    EXPECT_GE(lowest, 3);
    // A kill after k2 of round 12 leaves k0 to k2 at 12 and k3 to k7 at 11, a gap of 1. The lowest
    // cannot be under 3, as the child signals after the last key of round 3.
    EXPECT_LE(highest - lowest, 1);
}

TEST(SqlitePreferenceStore, AnUnopenablePathIsReportedNotThrown) {
    std::string error;
    // SQLite creates a missing file but not a missing folder, and none can be made under /proc.
    auto store = engine::SqlitePreferenceStore::Open("/proc/no-such-dir/prefs.sqlite3", &error);
    EXPECT_FALSE(store);
    EXPECT_FALSE(error.empty());
}

// The form check itself, file by file, is in store_form_check_test.cpp; here: a store of
// another form is not opened, says why, and is not written.
TEST(SqlitePreferenceStore, AStoreOfAnotherFormIsRefusedWithTheReasonAndLeftAsItIs) {
    const std::string path = TempDb("foreign-refused.sqlite3");
    MakeDatabase(
        path,
        "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('hi');");
    const std::string before = Bytes(path);
    std::string error;
    auto store = engine::SqlitePreferenceStore::Open(path, &error);
    EXPECT_FALSE(store);
    EXPECT_NE(error.find("it holds the table \"notes\""), std::string::npos) << error;
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_EQ(Bytes(path), before);
}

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
    // Opening the stream for output makes a file of zero bytes. It holds no tables, so the write
    // below works only if Open has made them.
    std::ofstream(empty, std::ios::binary).flush();
    auto fresh = engine::SqlitePreferenceStore::Open(empty, &error);
    ASSERT_TRUE(fresh) << "an empty file is a new store: " << error;
    EXPECT_TRUE(fresh->SetString("Save", "{}"));
}
