#pragma once
// Database files for the store's tests: a fresh path in this process's own folder, a database
// made as another program (or another version of the game) would make it, and a file's bytes.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::store_test {

inline std::string TempDb(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ramblewick-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / name;
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    return file.string();
}

inline void MakeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// This game's two tables with a saved record in them.
inline constexpr const char* kOurTables =
    "CREATE TABLE text_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE int_values (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO text_values VALUES ('Save', '{\"level\":40}');";

}  // namespace engine::store_test
