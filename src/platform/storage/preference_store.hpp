#pragma once
// The preference store: text and integer values by key.
//
// Every Set is written at once in its own transaction, so a process killed at any moment leaves
// each key at its old value or its new one. Save() exists for callers that want a flush point.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual std::optional<int64_t> GetInt(const std::string& key) const = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool SetInt(const std::string& key, int64_t value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() {}

    std::string GetString(const std::string& key, const std::string& fallback) const {
        return GetString(key).value_or(fallback);
    }
    int64_t GetInt(const std::string& key, int64_t fallback) const { return GetInt(key).value_or(fallback); }
};

// Kept in memory only: for tests, and when the data folder cannot be written.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    using IPreferenceStore::GetInt;
    using IPreferenceStore::GetString;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::optional<int64_t> GetInt(const std::string& key) const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool SetInt(const std::string& key, int64_t value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    std::map<std::string, std::string> strings_;
    std::map<std::string, int64_t> ints_;
};

// SQLite in the data folder. A text and an integer may share a key, as separate values.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    // Opens (creating if needed) the database; null with `error` set when it cannot.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, std::string* error = nullptr);
    ~SqlitePreferenceStore() override;
    using IPreferenceStore::GetInt;
    using IPreferenceStore::GetString;

    std::optional<std::string> GetString(const std::string& key) const override;
    std::optional<int64_t> GetInt(const std::string& key) const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool SetInt(const std::string& key, int64_t value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    const std::string& path() const { return path_; }

private:
    struct Impl;
    explicit SqlitePreferenceStore(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace engine
