/*
 * Keeps text and integer preferences in two SQLite tables behind one connection. Open checks the
 * file's form, opens it, sets the journal mode, creates the tables and prepares the statements, in
 * that order, because a statement can only be prepared once its table exists. Reads and writes
 * then share those prepared statements: each call binds its key, steps once, and leaves the
 * statement reset for the next call. The two tables are independent, so one key may hold both a
 * text and an integer value.
 */
#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/storage/store_form_check.hpp"

namespace engine {

struct SqlitePreferenceStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* getText = nullptr;
    sqlite3_stmt* getInt = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;

    // Statements are finalized before the connection closes, because sqlite3_close refuses to
    // close while any are outstanding. Finalizing null does nothing, so this also cleans up when
    // Open gives up halfway through preparing.
    ~Impl() {
        for (sqlite3_stmt* s : {getText, getInt, setText, setInt, has, del}) sqlite3_finalize(s);
        if (db) sqlite3_close(db);
    }
    // Values are bound as parameters, never spliced into SQL text.
    bool Prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK;
    }
    bool Run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    void Fail(const char* what) const { log::Error("preference store: {}: {}", what, sqlite3_errmsg(db)); }
};

namespace {
// Resets a shared statement on every way out of a method. A SELECT that stopped on a row would
// otherwise stay open and hold its read lock, and sqlite3_reset alone keeps the old bindings.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
// The length is passed explicitly, so a key need not end at its first zero byte. SQLITE_TRANSIENT
// makes SQLite copy the bytes, so the binding doesn't depend on the caller's string.
void BindKey(sqlite3_stmt* s, int index, const std::string& key) {
    sqlite3_bind_text(s, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path,
                                                                   std::string* error) {
    // Checked before the read-write open below, whose first statements already write.
    if (std::string why; !IsStoreOfOurForm(path, &why)) {
        if (error) *error = why + "; it is left as it is";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // A failed open can still hand back a connection that carries the message and must be closed;
    // Impl's destructor does that after the text has been copied into error.
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        if (error) *error = impl->db ? sqlite3_errmsg(impl->db) : "cannot open";
        return nullptr;
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy. It is
    // set before the first statements, so they wait too.
    sqlite3_busy_timeout(impl->db, 2000);
    // WAL keeps each committed write whole across a kill; FULL sync survives power loss too.
    const bool ok =
        impl->Run("PRAGMA journal_mode=WAL;") && impl->Run("PRAGMA synchronous=FULL;") &&
        impl->Run(
            "CREATE TABLE IF NOT EXISTS text_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS int_values (key TEXT PRIMARY KEY, value INTEGER NOT NULL);") &&
        impl->Prepare("SELECT value FROM text_values WHERE key = ?1;", &impl->getText) &&
        impl->Prepare("SELECT value FROM int_values WHERE key = ?1;", &impl->getInt) &&
        impl->Prepare(
            "INSERT INTO text_values (key, value) VALUES (?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
            &impl->setText) &&
        impl->Prepare(
            "INSERT INTO int_values (key, value) VALUES (?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
            &impl->setInt) &&
        impl->Prepare(
            "SELECT 1 FROM text_values WHERE key = ?1 UNION ALL "
            "SELECT 1 FROM int_values WHERE key = ?1 LIMIT 1;",
            &impl->has) &&
        impl->Prepare("DELETE FROM text_values WHERE key = ?1; ", &impl->del);
    // The chain of && stops at the first step that fails, so the connection's message still
    // describes that step. It is copied before impl goes and closes the connection.
    if (!ok) {
        if (error) *error = sqlite3_errmsg(impl->db);
        return nullptr;
    }
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(impl), path));
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Impl> impl, std::string path)
    : impl_(std::move(impl)), path_(std::move(path)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

// Returns nullopt when the text table has no row for the key, and also when the read fails. An
// integer stored under the same key is not seen here.
std::optional<std::string> SqlitePreferenceStore::GetString(const std::string& key) const {
    Reset r{impl_->getText};
    BindKey(impl_->getText, 1, key);
    if (sqlite3_step(impl_->getText) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->getText, 0));
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its byte count. The string is copied out before r resets the statement, which would
    // invalidate the pointer.
    const int size = sqlite3_column_bytes(impl_->getText, 0);
    return std::string(text ? text : "", static_cast<size_t>(size));
}

std::optional<int64_t> SqlitePreferenceStore::GetInt(const std::string& key) const {
    Reset r{impl_->getInt};
    BindKey(impl_->getInt, 1, key);
    if (sqlite3_step(impl_->getInt) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(impl_->getInt, 0);
}

// Inserts the key or overwrites its text value in one statement. An integer under the same key
// stays where it is.
bool SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Reset r{impl_->setText};
    BindKey(impl_->setText, 1, key);
    sqlite3_bind_text(impl_->setText, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(impl_->setText) != SQLITE_DONE) {
        // Logged before r resets the statement, while the connection's message still belongs to
        // the failed step.
        impl_->Fail("writing a text value");
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::SetInt(const std::string& key, int64_t value) {
    Reset r{impl_->setInt};
    BindKey(impl_->setInt, 1, key);
    sqlite3_bind_int64(impl_->setInt, 2, value);
    if (sqlite3_step(impl_->setInt) != SQLITE_DONE) {
        impl_->Fail("writing an integer value");
        return false;
    }
    return true;
}

// True when either table holds the key; one row is enough, so the query stops there. A failed read
// also answers false.
bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    Reset r{impl_->has};
    BindKey(impl_->has, 1, key);
    return sqlite3_step(impl_->has) == SQLITE_ROW;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    // Both tables in one transaction, so the key never half disappears.
    impl_->Run("BEGIN IMMEDIATE;");
    {
        // The inner block resets this statement before COMMIT runs.
        Reset r{impl_->del};
        BindKey(impl_->del, 1, key);
        sqlite3_step(impl_->del);
    }
    sqlite3_stmt* delInt = nullptr;
    if (impl_->Prepare("DELETE FROM int_values WHERE key = ?1;", &delInt)) {
        BindKey(delInt, 1, key);
        sqlite3_step(delInt);
        sqlite3_finalize(delInt);
    }
    if (!impl_->Run("COMMIT;")) impl_->Fail("deleting a key");
}

void SqlitePreferenceStore::DeleteAll() {
    // sqlite3_exec stops at the first statement that fails, so when BEGIN can't get the write lock
    // neither DELETE runs.
    if (!impl_->Run("BEGIN IMMEDIATE; DELETE FROM text_values; DELETE FROM int_values; COMMIT;"))
        impl_->Fail("deleting all keys");
}

}  // namespace engine
