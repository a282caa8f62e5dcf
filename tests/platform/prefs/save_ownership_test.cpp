// Whose save it is: two copies of the game started on one save folder, a save folder removed
// or moved while the game runs, a save from a newer build, a save from before the digest,
// and a save file that is a symbolic link.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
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
using Values = std::map<std::string, int>;

// ---- two copies on one folder ----

// What one copy of the game did: whether it saved, what it found at start, and how many
// of its writes the store said were kept.
struct CopyReport {
    bool saving = false;
    int found = 0;     // TOTAL_STARS at start
    int kept = 0;      // writes that returned true
    int refused = 0;   // writes that returned false
    int lines = 0;     // log lines
    std::string line;  // the first of them
};

// Both copies wait at the gate, then open the folder at the same moment; each wins levels
// (+100 coins and its own key per level) as a player would, and keeps the game open until
// both have reported, as two games running side by side do (a copy that closed before the
// other opened would rightly leave the save to the next one).
std::vector<CopyReport> StartTwoCopies(const std::string& folder, int levels) {
    int gate[2], release[2], reports[2][2];
    if (::pipe(gate) != 0 || ::pipe(release) != 0 || ::pipe(reports[0]) != 0 || ::pipe(reports[1]) != 0)
        return {};
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            ::close(gate[1]);
            ::close(release[1]);
            // The second copy's report pipe, which the first inherits: held open here, its
            // reader would wait for this copy to end while this copy waits for the reader.
            if (c == 0) ::close(reports[1][1]);
            char go;
            (void)!::read(gate[0], &go, 1);
            CopyReport report;
            LogCapture log;
            auto store = SqlitePrefsStore::Open(folder);
            if (!store) ::_exit(2);
            report.saving = store->NotSaving().empty();
            report.found = store->GetInt("TOTAL_STARS");
            for (int level = 1; level <= levels; ++level) {
                const bool a = store->SetInt("TOTAL_STARS", store->GetInt("TOTAL_STARS") + 100);
                const bool b =
                    store->SetInt("copy" + std::to_string(c) + "_level" + std::to_string(level), 1);
                report.kept += a + b;
                report.refused += !a + !b;
            }
            report.lines = static_cast<int>(log.Lines().size());
            if (!log.Lines().empty()) report.line = log.Lines()[0].substr(0, 200);
            const std::string bytes = std::to_string(report.saving) + " " + std::to_string(report.found) +
                                      " " + std::to_string(report.kept) + " " +
                                      std::to_string(report.refused) + " " + std::to_string(report.lines) +
                                      " " + report.line;
            (void)!::write(reports[c][1], bytes.data(), bytes.size());
            ::close(reports[c][1]);
            // Still running: the store stays open until the parent has both reports.
            (void)!::read(release[0], &go, 1);
            store.reset();
            ::_exit(0);
        }
        ::close(reports[c][1]);
    }
    ::close(gate[0]);
    ::close(release[0]);
    (void)!::write(gate[1], "gg", 2);
    ::close(gate[1]);
    std::string received[2];
    for (int c = 0; c < 2; ++c) {
        char buffer[512];
        for (ssize_t n; (n = ::read(reports[c][0], buffer, sizeof buffer)) > 0;)
            received[c].append(buffer, n);
        ::close(reports[c][0]);
    }
    ::close(release[1]);  // both have reported: let them close their games
    std::vector<CopyReport> out;
    for (int c = 0; c < 2; ++c) {
        const std::string& bytes = received[c];
        int status = 0;
        ::waitpid(children[c], &status, 0);
        CopyReport report;
        std::istringstream in(bytes);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            in >> report.saving >> report.found >> report.kept >> report.refused >> report.lines) {
            std::getline(in >> std::ws, report.line);
        } else {
            report.line = "the copy failed, status " + std::to_string(status);
        }
        out.push_back(report);
    }
    return out;
}

// One copy saves everything it writes; the other is told at start, saves nothing and moves
// nothing aside. Repeated on a new folder (both copies create it) and on an existing save.
TEST(TwoCopies, OneSavesTheOtherIsToldAndNothingIsLost) {
    for (const bool existing : {false, true}) {
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE((existing ? "existing save, round " : "new folder, round ") + std::to_string(round));
            TempFolder base;
            const std::string folder = base.File("saves");
            if (existing) {
                auto store = SqlitePrefsStore::Open(folder);
                ASSERT_NE(store, nullptr);
                store->SetInt("TOTAL_STARS", 500);
                store->SetInt("LEVEL_Sniper", 3);
            }
            const std::vector<CopyReport> copies = StartTwoCopies(folder, 5);
            ASSERT_EQ(copies.size(), 2u);
            const int savers = copies[0].saving + copies[1].saving;
            ASSERT_EQ(savers, 1) << copies[0].line << "\n" << copies[1].line;
            const int saver = copies[0].saving ? 0 : 1;
            const CopyReport& kept = copies[saver];
            const CopyReport& told = copies[1 - saver];
            EXPECT_EQ(kept.kept, 10);
            EXPECT_EQ(kept.lines, 0) << kept.line;
            EXPECT_EQ(told.refused, 10);
            EXPECT_EQ(told.lines, 1);
            EXPECT_NE(told.line.find("in use by another copy of the game"), std::string::npos) << told.line;
            // The second copy plays on with the progress it found (the first may still have
            // been creating the folder).
            if (existing) {
                EXPECT_GE(told.found, 500);
            }

            EXPECT_TRUE(prefs_test::EntriesWith(folder, ".damaged-").empty());
            RawDb raw((fs::path(folder) / SqlitePrefsStore::kFileName).string());
            Values expected = {{"TOTAL_STARS", (existing ? 500 : 0) + 500}};
            if (existing) expected["LEVEL_Sniper"] = 3;
            for (int level = 1; level <= 5; ++level)
                expected["copy" + std::to_string(saver) + "_level" + std::to_string(level)] = 1;
            EXPECT_EQ(raw.Prefs(), expected);
        }
    }
}

// ---- a folder that goes away while the game runs ----

Values SomeProgress() {
    return {{"TOTAL_STARS", 2300}, {"LEVEL_Sniper", 4}, {"IS_LOCKED_GUN2", 1}};
}

std::unique_ptr<SqlitePrefsStore> StoreWith(const std::string& folder, const Values& values) {
    auto store = SqlitePrefsStore::Open(folder);
    EXPECT_NE(store, nullptr);
    for (const auto& [key, value] : values)
        if (store) store->SetInt(key, value);
    return store;
}

Values OnDisk(const std::string& folder) {
    return RawDb((fs::path(folder) / SqlitePrefsStore::kFileName).string()).Prefs();
}

// The folder removed, or only the save file in it: the next write notices, says so once and
// writes the whole progress of the run to a new file there.
TEST(FolderGone, RemovedWhilePlayingTheProgressGoesToANewFileSaidOnce) {
    for (const bool wholeFolder : {true, false}) {
        SCOPED_TRACE(wholeFolder ? "the folder removed" : "the file removed");
        TempFolder base;
        const std::string folder = base.File("saves");
        auto store = StoreWith(folder, SomeProgress());
        ASSERT_NE(store, nullptr);
        if (wholeFolder)
            fs::remove_all(folder);
        else
            fs::remove(store->Path());

        LogCapture log;
        EXPECT_TRUE(store->SetInt("SCORES", 120));
        EXPECT_TRUE(store->SetInt("TOTAL_STARS", 2400));
        ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
        EXPECT_NE(log.Lines()[0].find("was removed or moved away"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("to a new " + store->Path()), std::string::npos) << log.Lines()[0];
        EXPECT_TRUE(store->NotSaving().empty());

        Values expected = SomeProgress();
        expected["SCORES"] = 120;
        expected["TOTAL_STARS"] = 2400;
        EXPECT_EQ(OnDisk(folder), expected);
        store.reset();
        // The new file is a sound save of its own.
        auto reopened = SqlitePrefsStore::Open(folder);
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(reopened->MovedAsidePath().empty());
        EXPECT_EQ(reopened->All(), expected);
        EXPECT_TRUE(prefs_test::EntriesWith(folder, ".replaced-").empty());
    }
}

TEST(FolderGone, MovedWhilePlayingBothFoldersKeepTheProgress) {
    TempFolder base;
    const std::string folder = base.File("saves");
    auto store = StoreWith(folder, SomeProgress());
    ASSERT_NE(store, nullptr);
    fs::rename(folder, base.File("moved"));

    LogCapture log;
    EXPECT_TRUE(store->SetInt("SCORES", 7));
    EXPECT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    Values expected = SomeProgress();
    expected["SCORES"] = 7;
    EXPECT_EQ(OnDisk(folder), expected);
    EXPECT_EQ(OnDisk(base.File("moved")), SomeProgress());
}

// A file put in the save's place while the game runs (a backup copied back) is kept aside,
// not written over.
TEST(FolderGone, AFileThatTookTheSavesPlaceIsKeptAside) {
    TempFolder base;
    const std::string folder = base.File("saves");
    auto store = StoreWith(folder, SomeProgress());
    ASSERT_NE(store, nullptr);
    const std::string backup = base.File("backup");
    { StoreWith(backup, {{"TOTAL_STARS", 5}}); }
    fs::remove(store->Path());
    fs::copy_file(fs::path(backup) / SqlitePrefsStore::kFileName, store->Path());

    LogCapture log;
    EXPECT_TRUE(store->SetInt("SCORES", 9));
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    // Kept with the -wal and -shm found beside it.
    std::vector<std::string> kept;
    for (const std::string& name : prefs_test::EntriesWith(folder, ".replaced-"))
        if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(RawDb((fs::path(folder) / kept[0]).string()).Prefs(), (Values{{"TOTAL_STARS", 5}}));
    Values expected = SomeProgress();
    expected["SCORES"] = 9;
    EXPECT_EQ(OnDisk(folder), expected);
}

// Removed, and meanwhile another copy of the game started there: this copy stops saving,
// says so once, and plays on with its values in memory.
TEST(FolderGone, AnotherCopyThatTookTheFolderKeepsItAndThisCopyStopsSaving) {
    TempFolder base;
    const std::string folder = base.File("saves");
    auto store = StoreWith(folder, SomeProgress());
    ASSERT_NE(store, nullptr);
    fs::remove_all(folder);
    auto other = StoreWith(folder, {{"TOTAL_STARS", 1}});
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->NotSaving().empty());

    LogCapture log;
    EXPECT_FALSE(store->SetInt("SCORES", 3));
    EXPECT_FALSE(store->SetInt("SCORES", 4));
    ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    EXPECT_NE(log.Lines()[0].find("another copy of the game now uses the folder"), std::string::npos)
        << log.Lines()[0];
    EXPECT_FALSE(store->NotSaving().empty());
    EXPECT_EQ(store->GetInt("SCORES"), 4);
    EXPECT_EQ(store->GetInt("TOTAL_STARS"), 2300);
    EXPECT_EQ(OnDisk(folder), (Values{{"TOTAL_STARS", 1}}));
}

// ---- save formats ----

// A save as the builds before the digest wrote it: the table alone, user_version 0.
void WriteFormatZeroSave(const std::string& folder, const Values& values) {
    fs::create_directories(folder);
    RawDb raw((fs::path(folder) / SqlitePrefsStore::kFileName).string());
    raw.Exec("PRAGMA journal_mode=WAL");
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    for (const auto& [key, value] : values)
        raw.Exec("INSERT INTO prefs VALUES('" + key + "', " + std::to_string(value) + ")");
}

TEST(SaveFormat, ASaveFromBeforeTheDigestOpensWhole) {
    TempFolder folder;
    WriteFormatZeroSave(folder.Path(), SomeProgress());
    LogCapture log;
    {
        auto store = SqlitePrefsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->MovedAsidePath().empty());
        EXPECT_EQ(store->All(), SomeProgress());
        EXPECT_TRUE(store->SetInt("SCORES", 10));
    }
    RawDb raw(folder.Db());
    EXPECT_EQ(raw.Rows("PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"1"}}));
    // Opened again, the digest it gained holds: a later value change would be seen.
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    Values expected = SomeProgress();
    expected["SCORES"] = 10;
    EXPECT_EQ(store->All(), expected);
    EXPECT_TRUE(log.Lines().empty()) << prefs_test::Joined(log.Lines());
}

TEST(SaveFormat, ASaveFromANewerBuildIsLeftAsItIsAndNothingIsSaved) {
    TempFolder folder;
    { StoreWith(folder.Path(), SomeProgress()); }
    {
        RawDb raw(folder.Db());
        raw.Exec("PRAGMA user_version = 2");
        raw.Exec("CREATE TABLE achievements(name TEXT)");
    }
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        before[entry.path().filename().string()] = ReadFile(entry.path().string());

    {
        LogCapture log;
        auto store = SqlitePrefsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
        EXPECT_NE(log.Lines()[0].find("newer version of the game (save format 2"), std::string::npos)
            << log.Lines()[0];
        EXPECT_FALSE(store->NotSaving().empty());
        EXPECT_TRUE(store->MovedAsidePath().empty());
        // The progress can be played with, not saved.
        EXPECT_EQ(store->All(), SomeProgress());
        EXPECT_FALSE(store->SetInt("TOTAL_STARS", 0));
        EXPECT_EQ(store->GetInt("TOTAL_STARS"), 0);
        EXPECT_FALSE(store->DeleteAll());
    }
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(ReadFile(folder.File(name)) == bytes) << name << " was changed";
    EXPECT_TRUE(prefs_test::EntriesWith(folder.Path(), ".damaged-").empty());
}

TEST(SaveFormat, TheDigestRowsAreTheStoresOwn) {
    TempFolder folder;
    auto store = StoreWith(folder.Path(), SomeProgress());
    ASSERT_NE(store, nullptr);
    LogCapture log;
    EXPECT_FALSE(store->SetInt("#digest-low", 1));
    EXPECT_FALSE(store->DeleteKey("#digest-high"));
    EXPECT_FALSE(store->HasKey("#digest-low"));
    EXPECT_EQ(log.Lines().size(), 2u) << prefs_test::Joined(log.Lines());
    EXPECT_EQ(store->All(), SomeProgress());
    EXPECT_TRUE(store->DeleteAll());
    store.reset();
    auto reopened = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
    EXPECT_TRUE(reopened->All().empty());
}

// ---- a save file that is a link ----

// The link, or a companion file that is one, is never followed (a link could point the
// writes into any other database) nor moved: the open fails with one line, nothing changed.
TEST(SaveLink, ASymlinkedSaveFileOrLogIsNotFollowed) {
    for (const char* linked : {"prefs.sqlite3", "prefs.sqlite3-wal"}) {
        SCOPED_TRACE(linked);
        TempFolder base;
        const std::string folder = base.File("saves");
        const std::string elsewhere = base.File("elsewhere");
        { StoreWith(elsewhere, {{"NOT_A_SAVE", 1}}); }
        { StoreWith(folder, SomeProgress()); }
        const std::string target = (fs::path(elsewhere) / "prefs.sqlite3").string();
        const std::string link = (fs::path(folder) / linked).string();
        fs::remove(link);
        fs::create_symlink(target, link);
        const std::string targetBytes = ReadFile(target);

        std::string failure;
        EXPECT_EQ(SqlitePrefsStore::Open(folder, &failure), nullptr);
        EXPECT_NE(failure.find(link), std::string::npos) << failure;
        EXPECT_NE(failure.find("which the game does not follow for its save"), std::string::npos) << failure;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_TRUE(ReadFile(target) == targetBytes);
        EXPECT_TRUE(prefs_test::EntriesWith(folder, ".damaged-").empty());
    }
}

}  // namespace
}  // namespace engine
