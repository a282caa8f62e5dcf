// Saved progress: int values under string keys. PrefsStore is what the game's facade talks
// to; MemoryPrefsStore serves tests and runs without a save folder, SqlitePrefsStore keeps
// the values in prefs.sqlite3 (format in docs/FORMATS.md, "Saved progress").
//
// Rules every store keeps:
// - An absent key reads as 0; keys are compared byte for byte (case-sensitive).
// - Writes report success as a bool and never throw; a failed write changes nothing.
// - Main thread only: a store is not shared between threads.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The SQLite handles stay opaque here so that only prefs_store.cpp includes SQLite.
struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // The stored value, or nothing when the key is absent (or cannot be read).
    virtual std::optional<int> Find(std::string_view key) = 0;
    virtual bool SetInt(std::string_view key, int value) = 0;
    // Deleting an absent key succeeds.
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Every key and its value, in key order (for the dump).
    virtual std::map<std::string, int> All() = 0;

    int GetInt(std::string_view key) { return Find(key).value_or(0); }
    bool HasKey(std::string_view key) { return Find(key).has_value(); }
};

class MemoryPrefsStore final : public PrefsStore {
public:
    MemoryPrefsStore() = default;
    explicit MemoryPrefsStore(std::map<std::string, int> values);

    std::optional<int> Find(std::string_view key) override;
    bool SetInt(std::string_view key, int value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::map<std::string, int> All() override;

private:
    std::map<std::string, int, std::less<>> values_;
};

// One SQLite database, opened once for the store's life, with its statements prepared once.
// Every write is committed and synced before it returns (WAL, synchronous=FULL), so a crash
// or kill at any moment loses no completed write. A file locked by another process makes
// writes fail at once, without waiting for the lock.
class SqlitePrefsStore final : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens folder/prefs.sqlite3, creating the folder and the file when missing. A damaged
    // or unreadable file is moved aside (with its -wal, -shm and -journal) and a fresh store
    // is opened instead, reported in one log line. A -wal whose damage dropped finished
    // writes is reported in one log line too. Null, after one log line, when no store
    // can be opened there at all (e.g. the folder cannot be created).
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& folder, std::string* failure = nullptr);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<int> Find(std::string_view key) override;
    bool SetInt(std::string_view key, int value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::map<std::string, int> All() override;

    const std::string& Path() const { return path_; }
    // Where a damaged file found at open was moved; empty when the file was sound.
    const std::string& MovedAsidePath() const { return movedAsidePath_; }

private:
    struct Statements {
        sqlite3_stmt* find = nullptr;
        sqlite3_stmt* set = nullptr;
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* removeAll = nullptr;
        sqlite3_stmt* all = nullptr;
    };

    SqlitePrefsStore(sqlite3* db, Statements statements, std::string path, std::string movedAsidePath);
    // Runs a prepared write; logs one line naming the action and returns false on failure.
    bool RunWrite(sqlite3_stmt* statement, std::string_view action);

    sqlite3* db_;
    Statements statements_;
    std::string path_;
    std::string movedAsidePath_;
    bool lockReported_ = false;  // a write found the file locked since the last success
};

}  // namespace engine
