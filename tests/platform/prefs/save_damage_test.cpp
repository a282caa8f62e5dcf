// Damage the open check must see: single bytes changed anywhere in a small save, a damaged
// key index, header fields SQLite refuses, a key column that folds case or checks its
// values, a value changed behind its digest, a damaged write-ahead log, and a save another
// process holds locked.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "tests/platform/prefs/prefs_test_util.h"

namespace engine {
namespace {

using prefs_test::RawDb;
using prefs_test::ReadFile;
using prefs_test::TempFolder;
using prefs_test::WriteFile;
namespace fs = std::filesystem;

// A save of `keys` keys, closed cleanly (no -wal left).
std::string SmallSave(const std::string& folder, int keys) {
    {
        auto store = SqlitePrefsStore::Open(folder);
        EXPECT_NE(store, nullptr);
        for (int i = 0; store && i < keys; ++i) store->SetInt("LEVEL_" + std::to_string(i), 100 + i);
    }
    return ReadFile((fs::path(folder) / SqlitePrefsStore::kFileName).string());
}

// SQLite's own full check on a copy of the bytes, opened read-only.
std::string FullCheckOf(const std::string& folder, const std::string& bytes) {
    const std::string copy = (fs::path(folder) / "copy.sqlite3").string();
    WriteFile(copy, bytes);
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            const int code = sqlite3_step(statement);
            verdict = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                                         : std::string("error: ") + sqlite3_errmsg(db);
        } else {
            verdict = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    fs::remove(copy);
    return verdict;
}

bool FullSweep() {
    const char* mode = std::getenv("SAURHUNT_SAVE_SWEEP");
    return mode && std::string(mode) == "full";
}

// Every byte when SAURHUNT_SAVE_SWEEP=full (some minutes), else the whole header and an
// even spread of the rest that still lands in every page: schema, table and key index.
std::vector<size_t> SweepPositions(size_t size) {
    const size_t step = FullSweep() ? 1 : 61;
    std::vector<size_t> at;
    for (size_t i = 0; i < size; i += i < 100 ? 1 : step) at.push_back(i);
    return at;
}

// No damaged save is accepted with a key or a value changed (nor while SQLite's full check
// rejects it), and no damaged save makes the start fail with the file left in place. A
// damaged format number reads as a save of a newer build: left as it is, said, not saved.
TEST(SaveDamageSweep, EveryChangedByteIsCaughtOrHarmless) {
    TempFolder folder;
    const std::string original = SmallSave(folder.Path(), 40);
    ASSERT_GE(original.size(), 3u * 4096) << "expected a schema, a table and an index page";
    std::map<std::string, int> values;
    for (int i = 0; i < 40; ++i) values["LEVEL_" + std::to_string(i)] = 100 + i;
    const std::string db = folder.Db();
    int accepted = 0, movedAside = 0, leftAlone = 0;
    for (size_t at : SweepPositions(original.size())) {
        for (unsigned char flip : {0xffu, 0x01u}) {
            if (flip == 0x01u && !FullSweep() && at % 2 == 0) continue;
            std::string damaged = original;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
            const std::string fullCheck = FullCheckOf(folder.Path(), damaged);
            WriteFile(db, damaged);

            LogCapture log;
            auto store = SqlitePrefsStore::Open(folder.Path());
            const std::string where = "byte " + std::to_string(at) + " ^ " + std::to_string(flip);
            ASSERT_NE(store, nullptr) << where << ": the start failed\n" << prefs_test::Joined(log.Lines());
            if (!store->NotSaving().empty()) {
                ++leftAlone;
                EXPECT_EQ(log.Lines().size(), 1u) << where << "\n" << prefs_test::Joined(log.Lines());
                store.reset();
                EXPECT_TRUE(ReadFile(db) == damaged) << where << ": a save left alone was changed";
            } else if (store->MovedAsidePath().empty()) {
                ++accepted;
                EXPECT_EQ(fullCheck, "ok") << where << ": accepted, but the full check says so";
                EXPECT_EQ(store->All(), values) << where << ": accepted with a changed key or value";
                EXPECT_TRUE(store->SetInt("LEVEL_3", 7)) << where;
                EXPECT_EQ(store->GetInt("LEVEL_3"), 7) << where;
            } else {
                ++movedAside;
                EXPECT_TRUE(ReadFile(store->MovedAsidePath()) == damaged) << where;
                EXPECT_TRUE(store->All().empty()) << where;
            }
        }
    }
    // Both outcomes happen: the sweep reaches damage that matters and damage that does not.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(movedAside, 0);
    std::printf("sweep: %d accepted unchanged, %d moved aside, %d left alone\n", accepted, movedAside,
                leftAlone);
}

// Changes `count` bytes of the key index's page: a key there no longer matches its row.
std::string WithDamagedKeyIndex(const std::string& folder, const std::string& bytes) {
    const std::string probe = (fs::path(folder) / "probe.sqlite3").string();
    WriteFile(probe, bytes);
    int root = 0, pageSize = 0;
    {
        RawDb raw(probe);
        root = std::stoi(raw.Rows("SELECT rootpage FROM sqlite_schema WHERE type = 'index'").at(0).at(0));
        pageSize = std::stoi(raw.Rows("PRAGMA page_size").at(0).at(0));
    }
    fs::remove(probe);
    std::string damaged = bytes;
    const size_t page = static_cast<size_t>(root - 1) * static_cast<size_t>(pageSize);
    const size_t key = damaged.find("LEVEL_7", page);
    EXPECT_LT(key, page + static_cast<size_t>(pageSize));
    damaged[key + 6] = '9';  // LEVEL_7 -> LEVEL_9 in the index only
    return damaged;
}

TEST(SaveDamage, ADamagedKeyIndexIsMovedAside) {
    TempFolder folder;
    const std::string damaged = WithDamagedKeyIndex(folder.Path(), SmallSave(folder.Path(), 40));
    WriteFile(folder.Db(), damaged);
    LogCapture log;
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->MovedAsidePath().empty());
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    EXPECT_NE(log.Lines()[0].find("fails its integrity check"), std::string::npos) << log.Lines()[0];
    // The fresh store holds each key once.
    EXPECT_TRUE(store->SetInt("LEVEL_7", 1));
    EXPECT_TRUE(store->SetInt("LEVEL_7", 2));
    EXPECT_EQ(store->All(), (std::map<std::string, int>{{"LEVEL_7", 2}}));
}

// Saves the game cannot use as they are: each is moved aside with one line saying why, and
// the game starts afresh.
struct RefusedCase {
    const char* name;
    std::function<void(const std::string& folder, const std::string& db)> make;
    const char* reason;
};

void SetByte(const std::string& db, size_t at, unsigned char value) {
    std::string bytes = ReadFile(db);
    bytes[at] = static_cast<char>(value);
    WriteFile(db, bytes);
}

const RefusedCase kRefusedCases[] = {
    {"ReadFormatTooNew",
     [](const std::string& folder, const std::string& db) {
         SmallSave(folder, 5);
         SetByte(db, 19, 3);
     },
     "has a bad header (file format 2/3)"},
    {"WriteFormatTooNew",
     [](const std::string& folder, const std::string& db) {
         SmallSave(folder, 5);
         SetByte(db, 18, 7);
     },
     "has a bad header (file format 7/2)"},
    {"SchemaFormatTooNew",
     [](const std::string& folder, const std::string& db) {
         SmallSave(folder, 5);
         SetByte(db, 47, 5);
     },
     "has a bad header (schema format 5)"},
    {"CaseFoldingKeyColumn",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, value INTEGER NOT NULL);"
             "INSERT INTO prefs VALUES('SCORES', 1)");
     },
     "has a different schema (prefs table defined as"},
    {"CheckOnTheKeyColumn",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL CHECK(length(key) < 4), value INTEGER "
             "NOT NULL)");
     },
     "has a different schema"},
    {"ValueChangedBehindItsDigest",
     [](const std::string& folder, const std::string& db) {
         SmallSave(folder, 5);
         RawDb(db).Exec("UPDATE prefs SET value = 1 WHERE key = 'LEVEL_2'");
     },
     "do not match their digest"},
    {"DigestRowsRemoved",
     [](const std::string& folder, const std::string& db) {
         SmallSave(folder, 5);
         RawDb(db).Exec("DELETE FROM prefs WHERE key LIKE '#digest-%'");
     },
     "has lost the digest of its values"},
    {"NegativeFormatNumber",
     [](const std::string& folder, const std::string& db) {
         SmallSave(folder, 5);
         RawDb(db).Exec("PRAGMA user_version = -3");
     },
     "has an unknown save format (-3)"},
    {"RowsWithoutTheKeyIndex",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
     },
     "has a different schema"},
};

class SaveRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SaveRefused, IsMovedAsideAndTheGameStartsAfresh) {
    TempFolder folder;
    GetParam().make(folder.Path(), folder.Db());
    const std::string bytes = ReadFile(folder.Db());
    LogCapture log;
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr) << prefs_test::Joined(log.Lines());
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    EXPECT_NE(log.Lines()[0].find(GetParam().reason), std::string::npos) << log.Lines()[0];
    ASSERT_FALSE(store->MovedAsidePath().empty());
    EXPECT_TRUE(ReadFile(store->MovedAsidePath()) == bytes);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->SetInt("SCORES", 4));
    EXPECT_EQ(store->GetInt("SCORES"), 4);
    EXPECT_EQ(store->GetInt("scores"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A game that died after some writes leaves them in the -wal, one commit per write.
void DieAfterWrites(const std::string& folder, int writes) {
    const pid_t child = ::fork();
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(folder);
        for (int i = 0; store && i < writes; ++i) store->SetInt("STARS_" + std::to_string(i), i + 1);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
}

TEST(SaveDamage, ADamagedLogThatDroppedFinishedWritesIsReported) {
    TempFolder folder;
    SmallSave(folder.Path(), 3);
    DieAfterWrites(folder.Path(), 6);
    const std::string wal = folder.Db() + "-wal";
    ASSERT_GT(fs::file_size(wal), 32u + 24u) << "expected frames in the log";
    {
        // Untouched, the log replays in full and nothing is said.
        const std::string copy = folder.File("copy");
        fs::create_directories(copy);
        fs::copy_file(folder.Db(), copy + "/prefs.sqlite3");
        fs::copy_file(wal, copy + "/prefs.sqlite3-wal");
        LogCapture log;
        auto store = SqlitePrefsStore::Open(copy);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Lines().empty()) << prefs_test::Joined(log.Lines());
        EXPECT_EQ(store->GetInt("STARS_5"), 6);
    }
    SetByte(wal, 32 + 24 + 100, static_cast<unsigned char>(ReadFile(wal)[32 + 24 + 100] ^ 0x5a));
    LogCapture log;
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    EXPECT_NE(log.Lines()[0].find("-wal is damaged"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("dropped"), std::string::npos) << log.Lines()[0];
    // What was committed before the damage is still there.
    EXPECT_EQ(store->GetInt("LEVEL_2"), 102);
}

TEST(SaveLocked, WritesFailAtOnceWithOneLineUntilTheLockIsReleased) {
    TempFolder folder;
    SmallSave(folder.Path(), 2);
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    LogCapture log;
    {
        RawDb other(folder.Db());
        other.Exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(store->SetInt("SCORES", 1));
        EXPECT_FALSE(store->DeleteKey("LEVEL_0"));
        EXPECT_FALSE(store->SetInt("SCORES", 2));
        // Reading goes on while another process writes.
        EXPECT_EQ(store->GetInt("LEVEL_1"), 101);
        other.Exec("ROLLBACK");
    }
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    EXPECT_NE(log.Lines()[0].find("locked by another process"), std::string::npos) << log.Lines()[0];
    EXPECT_TRUE(store->SetInt("SCORES", 3));
    EXPECT_EQ(store->GetInt("SCORES"), 3);
    EXPECT_EQ(store->GetInt("LEVEL_0"), 100);
}

}  // namespace
}  // namespace engine
