// The facade the game calls: defaults, the store it is set up with, and the save folder.
#include "platform/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "tests/platform/prefs/prefs_test_util.h"

namespace engine {
namespace {

using prefs_test::TempFolder;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Each test starts from nothing set up, and closes any file before its folder goes.
    void SetUp() override { PlayerPrefs::UseStore(nullptr); }
    void TearDown() override { PlayerPrefs::UseStore(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksWithoutSetUpOnAMemoryStore) {
    EXPECT_FALSE(PlayerPrefs::HasKey("TOTAL_STARS"));
    EXPECT_TRUE(PlayerPrefs::SetInt("TOTAL_STARS", 2000));
    EXPECT_TRUE(PlayerPrefs::HasKey("TOTAL_STARS"));
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 2000);
    EXPECT_TRUE(PlayerPrefs::DeleteKey("TOTAL_STARS"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TOTAL_STARS"));
    EXPECT_TRUE(PlayerPrefs::Snapshot().empty());
}

TEST_F(PlayerPrefsTest, DefaultValueOnlyStandsInForAnAbsentKey) {
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNumber", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNumber"), 0);
    PlayerPrefs::SetInt("LevelNumber", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNumber", 7), 0);
}

TEST_F(PlayerPrefsTest, UsesTheStoreItIsGiven) {
    PlayerPrefs::UseStore(std::make_unique<MemoryPrefsStore>(std::map<std::string, int>{{"SCORES", 850}}));
    EXPECT_EQ(PlayerPrefs::GetInt("SCORES"), 850);
    PlayerPrefs::SetInt("GamePlayHealth", 3);
    EXPECT_EQ(PlayerPrefs::Snapshot(), (std::map<std::string, int>{{"GamePlayHealth", 3}, {"SCORES", 850}}));
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_TRUE(PlayerPrefs::Snapshot().empty());
}

// A run of the game that opens its save folder finds what the previous run saved; a memory
// store in between leaves the file alone.
TEST_F(PlayerPrefsTest, ProgressInASaveFolderOutlivesTheRun) {
    TempFolder folder;
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFolder(folder.Path()));
    PlayerPrefs::SetInt("IS_LOCKED_GUN2", 1);
    PlayerPrefs::SetInt("TOTAL_STARS", 4000);
    PlayerPrefs::SetInt("LevelNumber", 2);
    PlayerPrefs::DeleteKey("LevelNumber");
    PlayerPrefs::Save();

    PlayerPrefs::UseMemory();
    EXPECT_TRUE(PlayerPrefs::Snapshot().empty());
    PlayerPrefs::SetInt("TOTAL_STARS", 1);

    ASSERT_TRUE(PlayerPrefs::OpenFolder(folder.Path()));
    EXPECT_EQ(PlayerPrefs::Snapshot(),
              (std::map<std::string, int>{{"IS_LOCKED_GUN2", 1}, {"TOTAL_STARS", 4000}}));
    // Opening the folder that is already open (the runner set up twice) finds the same values.
    ASSERT_TRUE(PlayerPrefs::OpenFolder(folder.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 4000);
    EXPECT_TRUE(log.Lines().empty()) << prefs_test::Joined(log.Lines());
}

TEST_F(PlayerPrefsTest, UnusableSaveFolderFallsBackToMemoryWithOneLine) {
    TempFolder folder;
    prefs_test::WriteFile(folder.File("blocked"), "a file where the folder should be");
    PlayerPrefs::SetInt("SCORES", 10);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::OpenFolder(folder.File("blocked/saurhunt")));
    EXPECT_EQ(log.Lines().size(), 1u) << prefs_test::Joined(log.Lines());
    // The game goes on from an empty store.
    EXPECT_TRUE(PlayerPrefs::Snapshot().empty());
    EXPECT_TRUE(PlayerPrefs::SetInt("SCORES", 20));
    EXPECT_EQ(PlayerPrefs::GetInt("SCORES"), 20);
}

// ---- the default save folder ----

// Sets or unsets one environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    std::optional<std::string> dataHome;
    std::string expected;
};

TEST(DefaultSaveFolder, FollowsXdgDataHomeElseHome) {
    EnvOverride home("HOME", "/home/player");
    const FolderCase cases[] = {
        {"/srv/data", "/srv/data/saurhunt"},
        {"/srv/data/", "/srv/data/saurhunt"},
        {std::nullopt, "/home/player/.local/share/saurhunt"},
        {"", "/home/player/.local/share/saurhunt"},
        // A relative XDG_DATA_HOME is not to be used.
        {"relative/data", "/home/player/.local/share/saurhunt"},
    };
    for (const auto& c : cases) {
        EnvOverride dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(DefaultSaveFolder(), c.expected) << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)");
    }
}

}  // namespace
}  // namespace engine
