// Saved progress at start-up: the key strings and encodings, the first-run defaults, a later
// start, the upgrade pass, and a store whose first-run marker holds something other than 1.
#include "game/core/init_preferences.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/app_constants.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace {

using engine::PlayerPrefs;

// A memory store that remembers which keys were written, in order.
class RecordingStore final : public engine::PrefsStore {
public:
    // The seed goes straight into the inner store, so it leaves no trace in writes; that list
    // holds just the keys set afterwards.
    explicit RecordingStore(std::map<std::string, int> values) : inner_(std::move(values)) {}
    std::optional<int> Find(std::string_view key) override { return inner_.Find(key); }
    bool SetInt(std::string_view key, int value) override {
        // Noted before the inner store is called, so a write counts even if it repeats the old
        // value or fails. Deletions are not noted.
        writes.emplace_back(key);
        return inner_.SetInt(key, value);
    }
    bool DeleteKey(std::string_view key) override { return inner_.DeleteKey(key); }
    bool DeleteAll() override { return inner_.DeleteAll(); }
    std::map<std::string, int> All() override { return inner_.All(); }
    std::vector<std::string> writes;

private:
    engine::MemoryPrefsStore inner_;
};

struct InitPreferencesTest : ::testing::Test {
    // A plain view of the store that PlayerPrefs owns. It is null until Use runs and dangles once
    // another store is installed.
    RecordingStore* store = nullptr;
    engine::LogCapture log;

    void Use(std::map<std::string, int> values) {
        auto owned = std::make_unique<RecordingStore>(std::move(values));
        // The address must be taken before the move, which leaves owned empty.
        store = owned.get();
        PlayerPrefs::UseStore(std::move(owned));
    }
    // PlayerPrefs is global, so the store is taken out again to keep one test's values from
    // reaching the next.
    ~InitPreferencesTest() override { PlayerPrefs::UseStore(nullptr); }
};

TEST(AppConstantsTest, KeysAndEncodings) {
    EXPECT_EQ(AppConstants::ASSAULT_IS_LOCKED_GUN, "Assault_IS_LOCKED_GUN");
    EXPECT_EQ(AppConstants::ASSAULT_IS_LOCKED_GUN5, "Assault_IS_LOCKED_GUN5");
    EXPECT_EQ(AppConstants::IS_LOCKED_GUN3, AppConstants::Numbered(AppConstants::IS_LOCKED_GUN, 3));
    EXPECT_EQ(AppConstants::Numbered(AppConstants::LEVEL_STARS, 10), "LEVEL_STARS10");
    EXPECT_EQ(AppConstants::Numbered(AppConstants::LEVEL_REMAINING_TIME, 1), "LEVEL_REMAINING_TIME1");

    // This test has no fixture, so it installs its own memory store here and removes it in its
    // last line.
    PlayerPrefs::UseMemory();
    EXPECT_FALSE(AppConstants::GetBool("absent"));
    for (auto [stored, reads] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
        PlayerPrefs::SetInt("flag", stored);
        // Exactly 1 reads as true; 2 and -1 read as false, so the test is not the usual
        // "non-zero".
        EXPECT_EQ(AppConstants::GetBool("flag"), reads) << stored;
    }
    EXPECT_TRUE(AppConstants::SetBool("flag", true));
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    AppConstants::SetBool("flag", false);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 0);
    // False is stored as 0 rather than by deleting the key, so a false flag can be told from an
    // absent one.
    EXPECT_TRUE(PlayerPrefs::HasKey("flag"));
    PlayerPrefs::UseStore(nullptr);
}

TEST_F(InitPreferencesTest, FreshInstallWritesEveryFirstRunKeyThenTheUpgradePass) {
    Use({});
    InitPreferences::Initialise();

    std::map<std::string, int> expected = {
        {"IS_FIRST_TIME", 1}, {"IS_UPDATED_1_4", 1}, {"INTERSTITIAL_AD", 0}, {"LEVEL_Sniper", 1},
        {"LEVEL_Assault", 1}, {"GamePlayHealth", 3}, {"TOTAL_STARS", 0},     {"SCORES", 0},
    };
    for (int n = 1; n <= 5; ++n) {
        // The comparison turns into the stored int: 1 for number 1 and 0 for numbers 2 to 5.
        expected["IS_LOCKED_GUN" + std::to_string(n)] = n == 1;
        expected["Assault_IS_LOCKED_GUN" + std::to_string(n)] = n == 1;
    }
    for (int n = 1; n <= 10; ++n) {
        expected["LEVEL_STARS" + std::to_string(n)] = 0;
        expected["LEVEL_REMAINING_TIME" + std::to_string(n)] = 0;
    }
    // Whole maps are compared, so an extra key fails the test just as a missing one does.
    EXPECT_EQ(store->All(), expected);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Init Prefs", "Update Prefs"}));
    // The first-run writes in their order: health, marker, ownership 1..5, Assault 1..5, ...
    ASSERT_GE(store->writes.size(), 13u);
    // The positions follow from the group sizes: five ownership keys fill 2 to 6, five Assault
    // keys fill 7 to 11, and the ad key comes at 12.
    EXPECT_EQ(store->writes[0], "GamePlayHealth");
    EXPECT_EQ(store->writes[1], "IS_FIRST_TIME");
    EXPECT_EQ(store->writes[2], "IS_LOCKED_GUN1");
    EXPECT_EQ(store->writes[7], "Assault_IS_LOCKED_GUN1");
    EXPECT_EQ(store->writes[12], "INTERSTITIAL_AD");
}

TEST_F(InitPreferencesTest, LaterStartOnlyResetsHealth) {
    Use({});
    InitPreferences::Initialise();
    // Any value other than 3 would do; it makes the reset visible.
    PlayerPrefs::SetInt("GamePlayHealth", 5);
    PlayerPrefs::SetInt("TOTAL_STARS", 700);
    // The first start and the two SetInt calls above were recorded as well, so both records are
    // emptied before the start under test.
    store->writes.clear();
    log.Clear();

    InitPreferences::Initialise();
    // Health is written twice in one start. Comparing the full list also proves that no other key
    // was touched.
    EXPECT_EQ(store->writes, (std::vector<std::string>{"GamePlayHealth", "GamePlayHealth"}));
    EXPECT_EQ(PlayerPrefs::GetInt("GamePlayHealth"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 700);
    EXPECT_TRUE(log.Lines().empty());
}

// With the first-run marker at 1 and no update marker, just the upgrade pass runs. It rewrites
// ownership values as strict flags, so 1 stays 1 while 7 and -1 become 0, and it leaves counters
// such as 1234 stars alone.
TEST_F(InitPreferencesTest, UpgradePassOnAStoreWithoutItsMarker) {
    Use({{"IS_FIRST_TIME", 1},
         {"IS_LOCKED_GUN1", 1},
         {"IS_LOCKED_GUN2", 7},
         {"Assault_IS_LOCKED_GUN3", -1},
         {"TOTAL_STARS", 1234},
         {"LEVEL_Sniper", 4},
         {"LEVEL_STARS3", 2}});
    InitPreferences::Initialise();

    EXPECT_EQ(PlayerPrefs::GetInt("IS_UPDATED_1_4"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LOCKED_GUN1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LOCKED_GUN2"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Assault_IS_LOCKED_GUN3"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 1234);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_Sniper"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_STARS3"), 2);
    // Absent keys are written back as a stored 0.
    EXPECT_TRUE(PlayerPrefs::HasKey("LEVEL_Assault"));
    EXPECT_TRUE(PlayerPrefs::HasKey("IS_LOCKED_GUN5"));
    EXPECT_TRUE(PlayerPrefs::HasKey("LEVEL_REMAINING_TIME10"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Update Prefs"}));
}

// A marker of 2 is not 1, so the first-run pass runs again, but it fills in missing keys and keeps
// those present. The update marker is already 1, so the upgrade pass is skipped, as the single log
// line shows.
TEST_F(InitPreferencesTest, DamagedFirstRunMarkerKeepsTheProgress) {
    Use({{"IS_FIRST_TIME", 2},
         {"IS_UPDATED_1_4", 1},
         {"TOTAL_STARS", 900},
         {"LEVEL_Sniper", 4},
         {"IS_LOCKED_GUN2", 1},
         {"LEVEL_REMAINING_TIME1", 120}});
    InitPreferences::Initialise();

    EXPECT_EQ(PlayerPrefs::GetInt("IS_FIRST_TIME"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 900);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_Sniper"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LOCKED_GUN2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_REMAINING_TIME1"), 120);
    // What was missing gets its first-run value.
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LOCKED_GUN1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_Assault"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("LEVEL_STARS10"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Init Prefs"}));
}

}  // namespace
