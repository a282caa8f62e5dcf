// The SQLite store against the worst a player's machine does to it: the game killed in the
// middle of writing, and a save file that is damaged or not a save file at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "tests/platform/prefs/prefs_test_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::RawDb;
using prefs_test::ReadFile;
using prefs_test::TempFolder;
using prefs_test::WriteFile;

// ---- a writer killed mid-write ----

constexpr int kSlots = 97;
std::string SlotKey(int64_t sequence) {
    return "slot'" + std::to_string(sequence % kSlots);
}

// Child: writes sequence numbers from `first` on, each to its slot key, and reports every
// write to the parent only after SetInt returned. It runs until it is killed.
[[noreturn]] void RunWriter(const std::string& folder, int64_t first, int reportFd) {
    auto store = SqlitePrefsStore::Open(folder);
    if (!store) ::_exit(2);
    for (int64_t sequence = first;; ++sequence) {
        if (!store->SetInt(SlotKey(sequence), static_cast<int>(sequence))) ::_exit(3);
        if (::write(reportFd, &sequence, sizeof sequence) != sizeof sequence) ::_exit(4);
    }
}

TEST(SqlitePrefsDurability, KilledWriterLosesNoReportedWrite) {
    TempFolder folder;
    // Last reported sequence number per slot, over all rounds.
    std::map<std::string, int64_t> reported;
    int64_t next = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(folder.Path(), next, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill after a different number of writes each round; the writer is then somewhere
        // inside its next commits. Reports already in the pipe are drained afterwards.
        const int killAfter = 150 + round * 53;
        int64_t last = next - 1;
        int received = 0;
        bool killed = false;
        int64_t sequence;
        while (::read(pipeFds[0], &sequence, sizeof sequence) == sizeof sequence) {
            reported[SlotKey(sequence)] = sequence;
            last = sequence;
            if (++received == killAfter && !killed) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << status << " after " << received << " writes";

        RawDb raw(folder.Db());
        ASSERT_EQ(raw.IntegrityCheck(), "ok");
        const auto stored = raw.Prefs();
        for (const auto& [key, sequenceReported] : reported) {
            const auto it = stored.find(key);
            ASSERT_NE(it, stored.end()) << key << " lost";
            // The slot holds the reported write, or the one write the writer finished but
            // could not report before it died.
            EXPECT_TRUE(it->second == sequenceReported || it->second == last + 1)
                << key << " holds " << it->second << ", reported " << sequenceReported;
        }
        for (const auto& [key, value] : stored) {
            EXPECT_EQ(SlotKey(value), key) << "a value the writer never wrote there";
            if (!reported.count(key)) {
                EXPECT_EQ(value, last + 1) << key << " was never reported";
            }
            EXPECT_LE(value, last + 1);
        }
        {
            // The digest was committed with every write it covers: the kill leaves none stale.
            auto store = SqlitePrefsStore::Open(folder.Path());
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(store->MovedAsidePath().empty());
            EXPECT_EQ(store->All(), stored);
        }
        // What is stored now was completed, so it must survive every later round as well.
        for (const auto& [key, value] : stored) reported[key] = value;
        next = last + 2;
    }

    // The store itself opens the file as sound.
    LogCapture log;
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << prefs_test::Joined(log.Lines());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    for (const auto& [key, sequenceReported] : reported)
        EXPECT_GE(store->GetInt(key), sequenceReported) << key;
}

// ---- damaged files ----

void MakeRealDb(const std::string& folder, int keys) {
    auto store = SqlitePrefsStore::Open(folder);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keys; ++i) store->SetInt("LEVEL_REMAINING_TIME" + std::to_string(i), i);
}

struct DamageCase {
    const char* name;
    // Leaves the damaged save in the folder (db is the path of prefs.sqlite3).
    std::function<void(const std::string& folder, const std::string& db)> make;
    // What the log line must say about it.
    const char* reason;
};

const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const std::string&, const std::string& db) {
         WriteFile(db, std::string(3000, 'z') + "not sqlite at all");
     },
     "is not a database"},
    {"GarbageWithWalAndShm",
     [](const std::string&, const std::string& db) {
         WriteFile(db,
                   "SQLite format 3 but then nonsense follows, over and over and over and over and over\n");
         WriteFile(db + "-wal", "old wal bytes");
         WriteFile(db + "-shm", "old shm bytes");
     },
     "is not a database"},
    {"TruncatedRealDb",
     [](const std::string& folder, const std::string& db) {
         MakeRealDb(folder, 400);
         fs::resize_file(db, fs::file_size(db) / 2);
     },
     "is damaged"},
    {"ScribbledDbWithLiveWal",
     [](const std::string& folder, const std::string& db) {
         MakeRealDb(folder, 400);
         // A game that died after a few writes leaves its last commits in the -wal.
         const pid_t child = ::fork();
         if (child == 0) {
             auto store = SqlitePrefsStore::Open(folder);
             for (int i = 0; store && i < 5; ++i) store->SetInt("TOTAL_STARS", i);
             ::_exit(0);
         }
         ::waitpid(child, nullptr, 0);
         std::string bytes = ReadFile(db);
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xab);
         WriteFile(db, bytes);
     },
     "is damaged"},
    {"PrefsTableWithOtherColumns",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec("CREATE TABLE prefs(key TEXT, value TEXT, extra BLOB)");
     },
     "has a different schema"},
    {"AnotherProgramsDatabase",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos(data) "
             "VALUES(x'00')");
     },
     "has a different schema"},
    {"TriggerBesideThePrefsTable",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
             "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
     },
     "has a different schema"},
    {"TextWhereAnIntBelongs",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
             "INSERT INTO prefs VALUES('TOTAL_STARS', 'lots'), ('SCORES', 5)");
     },
     "is not an int (key 'TOTAL_STARS')"},
    {"DirectoryInItsPlace",
     [](const std::string&, const std::string& db) {
         fs::create_directories(db);
         WriteFile(db + "/note.txt", "kept");
     },
     "is a directory"},
};

class SqlitePrefsDamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqlitePrefsDamagedFile, IsMovedAsideWithOneLineAndAFreshStoreWorks) {
    TempFolder folder;
    const std::string db = folder.Db();
    GetParam().make(folder.Path(), db);
    const bool wasFile = fs::is_regular_file(db);
    const std::string bytes = wasFile ? ReadFile(db) : "";
    const std::string wal = fs::exists(db + "-wal") ? ReadFile(db + "-wal") : "";
    const bool hadShm = fs::exists(db + "-shm");

    LogCapture log;
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    const std::string& line = log.Lines()[0];
    const std::string aside = store->MovedAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(line.find(db), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_NE(line.find(aside), std::string::npos) << line;
    EXPECT_EQ(aside.rfind(db + ".damaged-", 0), 0u) << aside;

    // The old save is kept as it was, for whoever wants to rescue it.
    if (wasFile) {
        EXPECT_TRUE(ReadFile(aside) == bytes) << "the rescue copy differs from the damaged file";
    } else {
        EXPECT_EQ(ReadFile(aside + "/note.txt"), "kept");
    }
    // Its -wal may hold the last commits; the -shm is only an index SQLite rebuilds.
    if (!wal.empty()) {
        EXPECT_TRUE(ReadFile(aside + "-wal") == wal) << "the rescue copy's -wal differs from the one found";
    }
    if (hadShm) {
        EXPECT_TRUE(fs::exists(aside + "-shm"));
    }

    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->SetInt("TOTAL_STARS", 100));
    store.reset();
    log.Clear();
    store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << prefs_test::Joined(log.Lines());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_EQ(store->All(), (std::map<std::string, int>{{"TOTAL_STARS", 100}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsDamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Files that look odd but are sound must keep the player's progress.
struct SoundCase {
    const char* name;
    std::function<void(const std::string& folder, const std::string& db)> make;
    std::map<std::string, int> values;
};

const SoundCase kSoundCases[] = {
    {"EmptyFile", [](const std::string&, const std::string& db) { WriteFile(db, ""); }, {}},
    {"StrayGarbageWalBesideASoundFile",
     [](const std::string& folder, const std::string& db) {
         {
             auto store = SqlitePrefsStore::Open(folder);
             ASSERT_NE(store, nullptr);
             store->SetInt("SCORES", 310);
         }
         WriteFile(db + "-wal", std::string(5000, 'w'));
     },
     {{"SCORES", 310}}},
    {"SameTableSpelledInLowerCase",
     [](const std::string&, const std::string& db) {
         RawDb(db).Exec(
             "create table prefs(key text primary key not null, value integer not null);"
             "insert into prefs values('LEVEL_Sniper', 3)");
     },
     {{"LEVEL_Sniper", 3}}},
};

class SqlitePrefsSoundFile : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SqlitePrefsSoundFile, OpensWithItsValuesAndNothingMoved) {
    TempFolder folder;
    GetParam().make(folder.Path(), folder.Db());
    LogCapture log;
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << prefs_test::Joined(log.Lines());
    EXPECT_TRUE(prefs_test::EntriesWith(folder.Path(), ".damaged-").empty());
    EXPECT_EQ(store->All(), GetParam().values);
    EXPECT_TRUE(store->SetInt("GamePlayHealth", 3));
    EXPECT_EQ(store->GetInt("GamePlayHealth"), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsSoundFile, ::testing::ValuesIn(kSoundCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A save the game may not read counts as damaged. The check runs in a child as an ordinary
// user, since permissions do not stop root.
TEST(SqlitePrefsUnreadableFile, IsMovedAsideWithOneLine) {
    TempFolder folder;
    MakeRealDb(folder.Path(), 3);
    fs::permissions(folder.Path(), fs::perms::all);  // the child renames and creates in it
    fs::permissions(folder.Db(), fs::perms::none);
    const std::string db = folder.Db();
    const std::string result = prefs_test::RunInChild([&]() -> std::string {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return "cannot leave root";
        LogCapture log;
        auto store = SqlitePrefsStore::Open(folder.Path());
        if (!store) return "no store:\n" + prefs_test::Joined(log.Lines());
        if (log.Lines().size() != 1) return "expected one line:\n" + prefs_test::Joined(log.Lines());
        const std::string& line = log.Lines()[0];
        if (line.find(db + " cannot be read") == std::string::npos) return "unexpected line: " + line;
        if (store->MovedAsidePath().empty()) return "nothing was moved aside";
        if (!store->SetInt("SCORES", 1) || store->GetInt("SCORES") != 1)
            return "the fresh store does not work";
        return "ok";
    });
    EXPECT_EQ(result, "ok");
}

// Running out of file descriptors is the game's trouble, not the save's: the file stays
// where it is, untouched, and opens normally once descriptors are free again.
TEST(SqlitePrefsOpenFailure, OutOfDescriptorsLeavesTheSaveAlone) {
    TempFolder folder;
    MakeRealDb(folder.Path(), 5);
    const std::string before = ReadFile(folder.Db());
    const std::string result = prefs_test::RunInChild([&]() -> std::string {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 32;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        std::vector<int> held;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
        LogCapture log;
        const bool opened = SqlitePrefsStore::Open(folder.Path()) != nullptr;
        for (int fd : held) ::close(fd);
        if (opened) return "opened without a free descriptor";
        if (log.Lines().size() != 1) return "expected one line:\n" + prefs_test::Joined(log.Lines());
        return "ok";
    });
    EXPECT_EQ(result, "ok");
    EXPECT_TRUE(prefs_test::EntriesWith(folder.Path(), ".damaged-").empty());
    EXPECT_TRUE(ReadFile(folder.Db()) == before) << "the save was changed";
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("LEVEL_REMAINING_TIME4"), 4);
}

// Two damaged saves within the same second must not overwrite each other's rescue copy.
TEST(SqlitePrefsDamagedFileTwice, KeepsBothMovedAsideFiles) {
    TempFolder folder;
    LogCapture log;
    std::vector<std::string> aside;
    for (char fill : {'a', 'b'}) {
        WriteFile(folder.Db(), std::string(200, fill));
        auto store = SqlitePrefsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(store->MovedAsidePath().empty());
        aside.push_back(store->MovedAsidePath());
    }
    EXPECT_EQ(log.Lines().size(), 2u) << prefs_test::Joined(log.Lines());
    const std::string& first = aside[0];
    const std::string& second = aside[1];
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), std::string(200, 'a'));
    EXPECT_EQ(ReadFile(second), std::string(200, 'b'));
}

}  // namespace
}  // namespace engine
