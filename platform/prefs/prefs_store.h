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

    // Why what is written now will not outlive the run (another copy of the game owns the
    // save, the save is from a newer build, the save folder went away and could not be
    // made again); empty while writes are kept.
    virtual std::string_view NotSaving() const { return {}; }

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
// or kill at any moment loses no completed write. Each commit also updates a digest of every
// key and value, so damage inside a stored key or value is seen at the next open.
//
// One save, one game: the store holds an exclusive lock on the folder's prefs.lock for its
// life. A second copy of the game on the same folder does not touch the save; it plays on
// a copy of the values in memory and saves nothing (NotSaving() says why). The same holds
// for a save written by a newer build, which is left exactly as it is.
class SqlitePrefsStore final : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kLockName = "prefs.lock";
    // The save format this build writes (the database's user_version). 0 is the format
    // before the digest; such a save gains its digest at open.
    static constexpr int kFormatVersion = 1;

    // Opens folder/prefs.sqlite3, creating the folder and the file when missing. A damaged
    // or unreadable file is moved aside (with its -wal, -shm and -journal) and a fresh store
    // is opened instead, reported in one log line. A -wal whose damage dropped finished
    // writes is reported in one log line too. A save folder in use by another copy of the
    // game, or a save from a newer build, gives a store that does not save, after one log
    // line. Null, after one log line (or with `failure` set), when no store can be opened
    // there at all (the folder cannot be created, the save file is a symbolic link).
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& folder, std::string* failure = nullptr);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<int> Find(std::string_view key) override;
    bool SetInt(std::string_view key, int value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::map<std::string, int> All() override;
    std::string_view NotSaving() const override { return notSaving_; }

    const std::string& Path() const { return path_; }
    // Where a damaged file found at open was moved; empty when the file was sound.
    const std::string& MovedAsidePath() const { return movedAsidePath_; }

    // The rows the digest is kept in. The store never hands them out and refuses writes
    // to them.
    static bool IsReservedKey(std::string_view key);

    struct Statements {
        sqlite3_stmt* find = nullptr;
        sqlite3_stmt* set = nullptr;
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* removeAll = nullptr;
        sqlite3_stmt* all = nullptr;
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* rollback = nullptr;
    };
    // The open file: its connection and statements, the identity of the file at the save's
    // path, and the lock on the folder.
    struct Connection {
        sqlite3* db = nullptr;
        Statements statements;
        unsigned long long device = 0, inode = 0;
        int lockFd = -1;
    };

private:
    SqlitePrefsStore(std::string folder, std::string path);
    // One write in one transaction with the digest: a value to store, or none to delete.
    bool Write(std::string_view key, std::optional<int> value);
    // The steps of Write inside the transaction: SQLITE_OK, or the failing code.
    int WriteRow(std::string_view key, std::optional<int> value);
    // Runs `body` (SQLITE_OK or the failing code) in one committed transaction; false, after
    // one log line naming `action`, when it could not be done.
    template <typename Body>
    bool Transaction(std::string_view action, Body&& body);
    // True when the file at path_ is still the one open; else the progress moves to a new
    // file at path_ (or into memory when it cannot), said once.
    bool StillTheSaveFile();
    void Relocate(const std::string& why);
    void StopSaving(std::map<std::string, int> values, std::string why);
    // Logs one line for a failed write and returns false.
    bool WriteFailed(std::string_view action, int code);

    std::string folder_;
    std::string path_;
    std::string movedAsidePath_;
    Connection file_;
    // Set when this store no longer saves: the values of the run live here instead.
    std::optional<std::map<std::string, int, std::less<>>> memory_;
    std::string notSaving_;
    bool lockReported_ = false;  // a write found the file locked since the last success
};

}  // namespace engine
