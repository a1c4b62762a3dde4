/*
 * Decides whether an existing database file may be opened for writing as the preference store.
 * IsStoreOfOurForm opens it read-only and narrows down in steps: application id, store version,
 * the objects in the schema, then the columns of each table. Query runs each statement and passes
 * its rows to a lambda that fills locals, and the first mismatch or SQLite error ends the check
 * with its reason in why. The expected layout in OurTables must match the CREATE TABLE statements
 * in SqlitePreferenceStore::Open, or the store would refuse its own files.
 */
#include "platform/storage/store_form_check.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The store's tables as SqlitePreferenceStore::Open creates them. A file is opened only when it
// holds these and nothing else, so the game never writes into another program's database, nor
// into one written by a later version of the game whose form it cannot know.
struct Column {
    std::string_view name, type;
    bool notNull;
    bool primaryKey;
};
struct Table {
    std::string_view name;
    std::vector<Column> columns;
};
// The key columns are listed as nullable because SQLite reports a TEXT PRIMARY KEY declared
// without NOT NULL that way.
const std::vector<Table>& OurTables() {
    static const std::vector<Table> tables = {
        {"text_values", {{"key", "TEXT", false, true}, {"value", "TEXT", true, false}}},
        {"int_values", {{"key", "TEXT", false, true}, {"value", "INTEGER", true, false}}},
    };
    return tables;
}
// user_version of every store so far; a later form would have a higher one.
constexpr int64_t kStoreVersion = 0;

// SQLite ignores ASCII case in table and column names, so the comparison does too. The casts
// matter because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An SQL NULL comes back as an empty string. The byte count is read after the text, as it
// describes the converted value.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Runs `sql` on a read-only connection, handing each row to `row`; false with `error` set on failure.
template <class Row>
bool Query(sqlite3* db, const std::string& sql, std::string* error, Row row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
    // The message is copied before the statement is finalized, which happens on success and
    // failure alike.
    if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

}  // namespace

bool IsStoreOfOurForm(const std::string& path, std::string* why) {
    std::error_code ec;
    // A missing file passes, since Open will create it.
    if (!std::filesystem::exists(path, ec)) return true;
    sqlite3* db = nullptr;
    // Holds a reference to the pointer, so it closes whatever handle the open below stores there,
    // even one from a failed open. Closing null does nothing.
    struct Close {
        sqlite3*& db;
        ~Close() { sqlite3_close(db); }
    } close{db};
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *why = db ? sqlite3_errmsg(db) : "cannot open";
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    std::string error;
    // A database that never set these reports 0 for both, which is what a store made by Open has.
    int64_t applicationId = 0, version = 0;
    if (!Query(db, "PRAGMA application_id;", &error,
               [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int64(s, 0); }) ||
        !Query(db, "PRAGMA user_version;", &error,
               [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); })) {
        *why = error;
        return false;
    }
    if (applicationId != 0) {
        *why = fmt::format("it belongs to another program (application id {})", applicationId);
        return false;
    }
    // With kStoreVersion at 0, a file with user_version 1 is already refused.
    if (version > kStoreVersion) {
        *why = fmt::format("it was written by a later version of the game (store version {})", version);
        return false;
    }
    std::vector<std::pair<std::string, std::string>> objects;  // type, name
    // Skips SQLite's own entries, such as sqlite_autoindex_text_values_1, the index it makes for a
    // TEXT PRIMARY KEY; without the filter every real store would be refused.
    if (!Query(db, "SELECT type, name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_';", &error,
               [&](sqlite3_stmt* s) { objects.emplace_back(ColumnText(s, 0), ColumnText(s, 1)); })) {
        *why = error;
        return false;
    }
    // An empty schema skips this loop and passes, and so does a file with just one of the tables,
    // because Open creates whatever is absent.
    for (const auto& [type, name] : objects) {
        const Table* ours = nullptr;
        // The type must be "table", so a view, index or trigger is refused even under one of our
        // names.
        for (const Table& t : OurTables())
            if (type == "table" && SameName(name, t.name)) ours = &t;
        if (!ours) {
            *why = fmt::format("it is not this game's store: it holds the {} \"{}\"", type, name);
            return false;
        }
        bool fits = true;
        size_t index = 0;
        if (!Query(db, fmt::format("PRAGMA table_info(\"{}\");", ours->name), &error, [&](sqlite3_stmt* s) {
                // Each row of table_info is one column: field 1 is its name, 2 its type, 3 NOT
                // NULL, 5 its place in the primary key. A row beyond the expected ones has no want
                // and fails the fit.
                const Column* want = index < ours->columns.size() ? &ours->columns[index] : nullptr;
                ++index;
                fits = fits && want && SameName(ColumnText(s, 1), want->name) &&
                       SameName(ColumnText(s, 2), want->type) &&
                       (sqlite3_column_int(s, 3) != 0) == want->notNull &&
                       (sqlite3_column_int(s, 5) != 0) == want->primaryKey;
            })) {
            *why = error;
            return false;
        }
        // The count catches columns that are absent: a table with only "key" leaves fits true but
        // index at 1, not 2.
        if (!fits || index != ours->columns.size()) {
            *why = fmt::format("it is not this game's store: its table \"{}\" has other columns", name);
            return false;
        }
    }
    return true;
}

}  // namespace engine
