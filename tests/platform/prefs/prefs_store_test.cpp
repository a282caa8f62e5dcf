// What every store promises (one typed suite over the memory and the SQLite store), and
// what the SQLite store adds: values kept across reopening, the file format, failed writes.
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/prefs/prefs_test_util.h"

namespace engine {
namespace {

using prefs_test::RawDb;
using prefs_test::TempFolder;

// ---- the common contract ----

struct MemoryStoreMaker {
    std::unique_ptr<PrefsStore> Make() { return std::make_unique<MemoryPrefsStore>(); }
};

struct SqliteStoreMaker {
    // TempFolder names itself after the running test, so the maker has to be built while a test is
    // current, as it is when it is a fixture member. The slash in a typed suite's name becomes an
    // underscore there.
    TempFolder folder;
    std::unique_ptr<PrefsStore> Make() { return SqlitePrefsStore::Open(folder.Path()); }
};

template <typename Maker>
class PrefsStoreContract : public ::testing::Test {
protected:
    // The order of these three members matters. They are built top to bottom and destroyed in
    // reverse, so log_ already captures what opening store_ prints, and store_ closes its file
    // before maker_ removes the folder.
    Maker maker_;
    LogCapture log_;
    std::unique_ptr<PrefsStore> store_ = maker_.Make();
};

struct StoreNames {
    template <typename T>
    static std::string GetName(int) {
        // Replaces the default index in the test name, giving PrefsStoreContract/Sqlite rather
        // than PrefsStoreContract/1.
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(PrefsStoreContract, StoreMakers, StoreNames);

TYPED_TEST(PrefsStoreContract, AbsentKeyReadsZeroAndIsNotThere) {
    // The base class depends on the template parameter, so its members are found only through
    // this->. The ASSERT ends the test on a failed open, before the null pointer is dereferenced.
    ASSERT_NE(this->store_, nullptr);
    EXPECT_EQ(this->store_->GetInt("TOTAL_STARS"), 0);
    EXPECT_FALSE(this->store_->HasKey("TOTAL_STARS"));
    // GetInt gives 0 both for an absent key and for a stored 0; Find and HasKey are what tell the
    // two apart.
    EXPECT_EQ(this->store_->Find("TOTAL_STARS"), std::nullopt);
    EXPECT_TRUE(this->store_->All().empty());
    EXPECT_TRUE(this->log_.Lines().empty());
}

TYPED_TEST(PrefsStoreContract, WrittenValuesReadBackAndOverwrite) {
    ASSERT_NE(this->store_, nullptr);
    // The stored 0 must count as present, and the two int limits show that no value is narrowed or
    // wrapped on its way through the store.
    const std::map<std::string, int> values = {{"zero", 0},      {"one", 1},       {"minus", -1},
                                               {"coins", 12000}, {"max", INT_MAX}, {"min", INT_MIN}};
    for (const auto& [key, value] : values) EXPECT_TRUE(this->store_->SetInt(key, value)) << key;
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(this->store_->HasKey(key)) << key;
        EXPECT_EQ(this->store_->GetInt(key), value) << key;
    }
    EXPECT_EQ(this->store_->All(), values);

    EXPECT_TRUE(this->store_->SetInt("coins", 7000));
    EXPECT_EQ(this->store_->GetInt("coins"), 7000);
    // An overwrite replaces the entry: the count stays at 6 after "coins" goes from 12000 to 7000.
    EXPECT_EQ(this->store_->All().size(), values.size());
    EXPECT_TRUE(this->log_.Lines().empty());
}

TYPED_TEST(PrefsStoreContract, KeysAreCaseSensitive) {
    ASSERT_NE(this->store_, nullptr);
    EXPECT_TRUE(this->store_->SetInt("IS_LOCKED_GUN1", 1));
    EXPECT_TRUE(this->store_->SetInt("is_locked_gun1", 5));
    EXPECT_FALSE(this->store_->HasKey("Is_Locked_Gun1"));
    EXPECT_EQ(this->store_->GetInt("IS_LOCKED_GUN1"), 1);
    EXPECT_EQ(this->store_->GetInt("is_locked_gun1"), 5);
}

TYPED_TEST(PrefsStoreContract, DeleteKeyRemovesOnlyThatKey) {
    ASSERT_NE(this->store_, nullptr);
    // The first key is a prefix of the second, so a delete that matched by prefix would take both.
    this->store_->SetInt("LEVEL_STARS1", 3);
    this->store_->SetInt("LEVEL_STARS10", 2);
    EXPECT_TRUE(this->store_->DeleteKey("LEVEL_STARS1"));
    EXPECT_FALSE(this->store_->HasKey("LEVEL_STARS1"));
    EXPECT_EQ(this->store_->GetInt("LEVEL_STARS1"), 0);
    EXPECT_EQ(this->store_->GetInt("LEVEL_STARS10"), 2);
    // An absent key is simply not there afterwards.
    EXPECT_TRUE(this->store_->DeleteKey("never written"));
    EXPECT_EQ(this->store_->All(), (std::map<std::string, int>{{"LEVEL_STARS10", 2}}));
}

TYPED_TEST(PrefsStoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    ASSERT_NE(this->store_, nullptr);
    for (int n = 1; n <= 10; ++n) this->store_->SetInt("LEVEL_REMAINING_TIME" + std::to_string(n), n * 10);
    EXPECT_TRUE(this->store_->DeleteAll());
    EXPECT_TRUE(this->store_->All().empty());
    EXPECT_FALSE(this->store_->HasKey("LEVEL_REMAINING_TIME3"));
    EXPECT_TRUE(this->store_->SetInt("SCORES", 40));
    EXPECT_EQ(this->store_->All(), (std::map<std::string, int>{{"SCORES", 40}}));
}

// Keys come from outside: quotes, SQL text, pattern characters, control characters and
// bytes beyond ASCII are all just key text.
std::vector<std::string> OddKeys() {
    // The key with a NUL needs its explicit length of 10 (3 + 1 + 6), since a plain literal would
    // end at "nul". The non-ASCII literal is split before "de" because those letters are hex
    // digits and would be read as part of the escape.
    return {"it's",
            "\"quoted\"",
            "x'); DROP TABLE prefs; --",
            "' OR '1'='1",
            "%",
            "_",
            "LEVEL_STARS%",
            "?1",
            "",
            " leading and trailing ",
            "tab\there\nnew line",
            std::string("nul\0inside", 10),
            "\xc3\xbcnic\xc3\xb8"
            "de \xe6\x81\x90\xe7\xab\x9c",
            std::string(5000, 'k')};
}

TYPED_TEST(PrefsStoreContract, OddKeysRoundTripAsPlainKeys) {
    ASSERT_NE(this->store_, nullptr);
    // An ordinary neighbour that must survive whatever the odd keys hold.
    this->store_->SetInt("SCORES", 99);
    const auto keys = OddKeys();
    std::map<std::string, int> expected = {{"SCORES", 99}};
    // Values start at 1, so a key that was lost and reads as 0 cannot pass for a stored one. They
    // are also distinct, which exposes two keys sharing an entry.
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(this->store_->SetInt(keys[i], static_cast<int>(i) + 1)) << i;
        expected[keys[i]] = static_cast<int>(i) + 1;
    }
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(this->store_->GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(this->store_->All(), expected);

    // "%" and "_" must not act as patterns, so deleting them leaves look-alikes alone.
    EXPECT_TRUE(this->store_->DeleteKey("%"));
    EXPECT_TRUE(this->store_->DeleteKey("_"));
    expected.erase("%");
    expected.erase("_");
    EXPECT_EQ(this->store_->All(), expected);
    EXPECT_TRUE(this->log_.Lines().empty());
}

// ---- the SQLite store ----

TEST(SqlitePrefsStore, ValuesSurviveClosingAndReopening) {
    TempFolder folder;
    LogCapture log;
    {
        // The scope ends the store's life, so the next Open has to read the values back from the
        // file.
        auto store = SqlitePrefsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        store->SetInt("TOTAL_STARS", 2100);
        store->SetInt("LEVEL_Sniper", 4);
        store->SetInt("GamePlayHealth", 3);
        store->SetInt("x'); DROP TABLE prefs; --", 1);
        // A delete and an overwrite must last as well as a first write: GamePlayHealth stays gone
        // and LEVEL_Sniper comes back as 5, not 4.
        store->DeleteKey("GamePlayHealth");
        store->SetInt("LEVEL_Sniper", 5);
    }
    {
        auto store = SqlitePrefsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->All(),
                  (std::map<std::string, int>{
                      {"TOTAL_STARS", 2100}, {"LEVEL_Sniper", 5}, {"x'); DROP TABLE prefs; --", 1}}));
        EXPECT_TRUE(store->DeleteAll());
    }
    auto store = SqlitePrefsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    // A save that was moved aside would also leave an empty store, so this check shows that the
    // emptiness comes from DeleteAll.
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SqlitePrefsStore, CreatesAMissingSaveFolderWithItsParents) {
    TempFolder folder;
    const std::string nested = folder.File("data/saurhunt/slot");
    auto store = SqlitePrefsStore::Open(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), nested + "/prefs.sqlite3");
    EXPECT_TRUE(store->SetInt("SCORES", 1));
    EXPECT_TRUE(std::filesystem::is_regular_file(store->Path()));
}

// Other tools (and a later version of the game) read the file directly, as documented.
TEST(SqlitePrefsStore, FileHoldsTheDocumentedTableInWalMode) {
    TempFolder folder;
    {
        auto store = SqlitePrefsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        store->SetInt("IS_LOCKED_GUN1", 1);
        store->SetInt("TOTAL_STARS", -5);
    }
    RawDb raw(folder.Db());
    // WAL mode is recorded in the database file itself, so a separate connection reports it after
    // the store has closed.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    // "notnull" is quoted because it is an SQL keyword in SQLite. The pk column gives the position
    // within the primary key, counted from 1, with 0 for a column outside it.
    EXPECT_EQ(
        raw.Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"),
        (std::vector<std::vector<std::string>>{{"key", "TEXT", "1", "1"}, {"value", "INTEGER", "1", "0"}}));
    EXPECT_EQ(raw.Rows("PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"1"}}));
    // A declared column type is only a preference in SQLite, so typeof checks what each row really
    // holds. The store's two digest rows share the table and sort first, as '#' comes before the
    // letters.
    EXPECT_EQ(raw.Rows("SELECT key, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"#digest-high", "integer"},
                                                     {"#digest-low", "integer"},
                                                     {"IS_LOCKED_GUN1", "integer"},
                                                     {"TOTAL_STARS", "integer"}}));
    EXPECT_EQ(raw.Prefs(), (std::map<std::string, int>{{"IS_LOCKED_GUN1", 1}, {"TOTAL_STARS", -5}}));
}

TEST(SqlitePrefsStore, OpenFailsWithOneLineWhenTheFolderCannotBeMade) {
    TempFolder folder;
    // A plain file in the path blocks folder creation even for root, which permission bits would
    // not.
    prefs_test::WriteFile(folder.File("taken"), "a file, not a folder");
    LogCapture log;
    EXPECT_EQ(SqlitePrefsStore::Open(folder.File("taken/saves")), nullptr);
    // An ASSERT, because the next check indexes the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(folder.File("taken/saves")), std::string::npos)
        << prefs_test::Joined(log.Lines());
}

// A write refused by the file system (here: the file-size limit, which acts like a full
// disk) returns false with one log line; what was written before stays, and the store
// writes again once there is room. Runs in a child so the limit stays out of this process.
TEST(SqlitePrefsStore, RefusedWriteReturnsFalseWithOneLineAndTheStoreRecovers) {
    TempFolder folder;
    // A gtest failure recorded in the child would be lost when it exits, so the body reports its
    // outcome as text and the parent does the asserting.
    const std::string result = prefs_test::RunInChild([&]() -> std::string {
        // By default this signal kills the process. Once ignored, the write call fails with an
        // error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        auto store = SqlitePrefsStore::Open(folder.Path());
        if (!store) return "open failed";
        store->SetInt("before", 1);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        // Just the soft limit is lowered; an unprivileged process may raise that again, up to the
        // hard limit.
        tight.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &tight);
        LogCapture log;
        int written = 0;
        bool refused = false;
        // The long keys reach the limit sooner, and the upper bound ends the loop if nothing is
        // ever refused.
        for (; written < 100000 && !refused; ++written) {
            refused = !store->SetInt("filler" + std::to_string(written) + std::string(300, '.'), written);
        }
        // The loop's increment also runs after the refusal. If filler 42 is refused, the loop ends
        // with 43 and this restores 42, which is both the number of fillers stored and the index
        // of the refused one.
        --written;  // the refused one
        ::setrlimit(RLIMIT_FSIZE, &old);
        if (!refused) return "no write was refused";
        if (log.Lines().size() != 1) return "expected one log line, got:\n" + prefs_test::Joined(log.Lines());
        if (log.Lines()[0].find(store->Path()) == std::string::npos)
            return "line lacks the file: " + log.Lines()[0];
        if (store->GetInt("before") != 1) return "earlier value lost after the refused write";
        if (!store->SetInt("after", 2)) return "no write after the limit was lifted";
        return "ok " + std::to_string(written);
    });
    // Searching backwards from position 0 makes this a "starts with" test. Any other text is the
    // child's reason for failing and is printed.
    ASSERT_EQ(result.rfind("ok ", 0), 0u) << result;
    const int written = std::stoi(result.substr(3));

    RawDb raw(folder.Db());
    EXPECT_EQ(raw.IntegrityCheck(), "ok");
    const auto values = raw.Prefs();
    // The two extra entries are "before" and "after": with 42 fillers stored, 44 values are
    // expected.
    EXPECT_EQ(values.size(), static_cast<size_t>(written) + 2);
    EXPECT_EQ(values.count("before"), 1u);
    EXPECT_EQ(values.count("after"), 1u);
    EXPECT_EQ(values.count("filler" + std::to_string(written) + std::string(300, '.')), 0u)
        << "refused write kept";
}

}  // namespace
}  // namespace engine
