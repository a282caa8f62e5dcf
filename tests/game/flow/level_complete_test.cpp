// The level-complete screens: the unlock counter per mode, bests, the health counter, the
// completion time, the score, a second showing, and the description shown in SUCCESS.
#include "game/flow/level_complete.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/core/game_settings.h"
#include "game/flow/level_complete_assault.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using engine::PlayerPrefs;

// One row of the mode table that every TEST_P below runs against. counterKey is the preference
// holding how far that mode is unlocked, descriptionSeconds the real time its description stays
// up, and make adds the mode's own screen component while handing it back as the shared base type.
struct Mode {
    const char* name;
    const char* counterKey;
    float descriptionSeconds;
    LevelCompleteScreen* (*make)(engine::GameObject*);
};

// The lambdas capture nothing, so they convert to the plain function pointer in Mode. The
// spelled-out return type is needed for that: a deduced one would be the derived pointer, which
// does not match the signature.
const Mode kModes[] = {
    {"Sniper", "LEVEL_Sniper", 6,
     [](engine::GameObject* o) -> LevelCompleteScreen* { return o->AddComponent<LevelComplete>(); }},
    {"Assault", "LEVEL_Assault", 8,
     [](engine::GameObject* o) -> LevelCompleteScreen* { return o->AddComponent<LevelCompleteAssault>(); }},
};

// Runs each test in a FlowWorld with one Mode as its parameter. Make has to come before Child or
// Show, as both use object, which is null until then.
struct LevelCompleteTest : gametest::FlowWorld, ::testing::WithParamInterface<Mode> {
    engine::GameObject* object = nullptr;
    LevelCompleteScreen* screen = nullptr;

    // The screen, created inactive, with its texts and both content objects.
    LevelCompleteScreen* Make() {
        object = engine::GameObject::Create("Complete");
        // The object stays off while the fields below are filled in, so each test picks the moment
        // the screen is first shown and can set the level and status before it.
        object->SetActive(false);
        screen = GetParam().make(object);
        screen->completionTime = Child("Time")->AddComponent<engine::Text>();
        screen->scoreUI = Child("Score")->AddComponent<engine::Text>();
        screen->coinsUI = Child("Coins")->AddComponent<engine::Text>();
        screen->MainScreen = Child("Main");
        screen->Des = Child("Des");
        // The description starts off and the main content on, so finding them the other way round
        // proves that the screen switched them.
        screen->Des->SetActive(false);
        screen->assistsText = Child("Assists")->AddComponent<engine::Text>();
        return screen;
    }
    engine::GameObject* Child(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetParent(object->transform());
        return o;
    }
    // Switching off first makes a screen that is already up go through a new activation; right
    // after Make that step changes nothing.
    void Show() {
        object->SetActive(false);
        object->SetActive(true);
    }
};

TEST_P(LevelCompleteTest, UnlockCounterRisesOnlyFromTheHighestUnlockedLevel) {
    const char* key = GetParam().counterKey;
    PlayerPrefs::SetInt(key, 1);
    Make();
    // From a counter of 1, winning level 1 gives 2, winning it again leaves 2, and winning level
    // 2, now the highest unlocked, gives 3.
    for (auto [level, after] : std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, 3}}) {
        gm->currentLevel = level;
        Show();
        EXPECT_EQ(PlayerPrefs::GetInt(key), after) << level;
    }
    // The other mode's counter is left alone.
    const char* other = std::string(key) == "LEVEL_Sniper" ? "LEVEL_Assault" : "LEVEL_Sniper";
    EXPECT_FALSE(PlayerPrefs::HasKey(other));
}

TEST_P(LevelCompleteTest, BestsHealthTimerAndTexts) {
    PlayerPrefs::SetInt(GetParam().counterKey, 3);
    // Both levels start with a best of 40 s left: finishing level 1 with 25 must keep it,
    // finishing level 2 with 55 must replace it.
    PlayerPrefs::SetInt("LEVEL_REMAINING_TIME1", 40);
    PlayerPrefs::SetInt("LEVEL_REMAINING_TIME2", 40);
    PlayerPrefs::SetInt("GamePlayHealth", 3);
    PlayerPrefs::SetInt("TOTAL_STARS", 1300);
    timer->RemainingTime = 5;
    // The count is started here so that the IsCounting check after Show proves the screen stopped
    // it.
    timer->StartCoroutine(timer->StartTime());
    Make();

    gm->currentLevel = 1;
    gm->levelRemainingTime = 25;
    timer->RemainingTime = 0;
    Show();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_REMAINING_TIME1"), 40);
    EXPECT_FALSE(timer->IsCounting());
    // Level 1 allows 200 s and the timer never ran: 03:20.
    EXPECT_EQ(screen->completionTime->text, "03:20");
    EXPECT_EQ(screen->coinsUI->text, "1300");
    // With no stars anywhere the score is 0, and so is what is stored.
    EXPECT_EQ(screen->scoreUI->text, "0");
    EXPECT_EQ(PlayerPrefs::GetInt("SCORES"), 0);

    gm->currentLevel = 2;
    gm->levelRemainingTime = 55;
    Show();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_REMAINING_TIME2"), 55);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_STARS2"), 0);
    // Each of the two showings adds one health: 3, 4, 5.
    EXPECT_EQ(PlayerPrefs::GetInt("GamePlayHealth"), 5);
}

// Counters a save holds at the int limit stay there instead of wrapping.
TEST_P(LevelCompleteTest, CountersAtTheLimitStayThere) {
    PlayerPrefs::SetInt(GetParam().counterKey, INT_MAX);
    PlayerPrefs::SetInt("GamePlayHealth", INT_MAX);
    Make();
    // The level equals the counter, which is the case that would raise it, so only a check at the
    // limit keeps the sum from overflowing.
    gm->currentLevel = INT_MAX;
    Show();
    EXPECT_EQ(PlayerPrefs::GetInt(GetParam().counterKey), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("GamePlayHealth"), INT_MAX);
}

TEST_P(LevelCompleteTest, ScoreIsTheSumOverUnlockedLevelsAndASecondShowingDoesNotDoubleIt) {
    const char* key = GetParam().counterKey;
    PlayerPrefs::SetInt(key, 2);
    // Each row is level, stars and seconds left. Level 3 is seeded while still locked, so the
    // score tells whether the unlock happens before the sum: 130 if it came after, 530 as it comes
    // first.
    for (auto [n, stars, left] :
         std::vector<std::tuple<int, int, int>>{{1, 2, 50}, {2, 3, 10}, {3, 4, 100}}) {
        PlayerPrefs::SetInt("LEVEL_STARS" + std::to_string(n), stars);
        PlayerPrefs::SetInt("LEVEL_REMAINING_TIME" + std::to_string(n), left);
    }
    Make();
    // Winning level 2 unlocks level 3, whose bests count too: 2*50 + 3*10 + 4*100.
    gm->currentLevel = 2;
    Show();
    EXPECT_EQ(PlayerPrefs::GetInt(key), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("SCORES"), 530);
    EXPECT_EQ(screen->scoreUI->text, "530");
    // Replaying level 1 unlocks nothing, so the same three levels are summed afresh; adding to the
    // earlier total would give 1060.
    gm->currentLevel = 1;
    Show();
    EXPECT_EQ(PlayerPrefs::GetInt("SCORES"), 530);
    EXPECT_EQ(screen->totalScore, 530);
}

TEST_P(LevelCompleteTest, CreatedInSuccessShowsTheDescriptionFirst) {
    // The status has to be set before the object is switched on, since the screen chooses between
    // description and main content when it starts.
    gm->gameStatus = GAME_STATUS::SUCCESS;
    Make();
    object->SetActive(true);
    EXPECT_TRUE(screen->Des->activeSelf());
    EXPECT_FALSE(screen->MainScreen->activeSelf());
    // Checks either side of the switch: for Sniper at 5.9 s and 6.1 s, for Assault at 7.9 s and
    // 8.1 s.
    RunReal(GetParam().descriptionSeconds - 0.1);
    EXPECT_TRUE(screen->Des->activeSelf());
    RunReal(0.2);
    EXPECT_FALSE(screen->Des->activeSelf());
    EXPECT_TRUE(screen->MainScreen->activeSelf());
}

TEST_P(LevelCompleteTest, CreatedInAnotherStatusShowsTheMainContentAtOnce) {
    Make();
    object->SetActive(true);
    // Waits a second past the time a description would take, so a late switch would show up too.
    RunReal(GetParam().descriptionSeconds + 1);
    EXPECT_FALSE(screen->Des->activeSelf());
    EXPECT_TRUE(screen->MainScreen->activeSelf());
}

TEST_P(LevelCompleteTest, ThePanelNamesTheAssistsOnAndNothingWithout) {
    // Resets the settings from a destructor, so the overrides do not leak into later tests even
    // when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { GameSettings::Reset(); }
    } restore;
    Make();
    object->SetActive(true);
    EXPECT_EQ(screen->assistsText->text, "");
    // The first screen goes before Make overwrites object and screen with a second one, built with
    // the assists on.
    Destroy(object);
    ASSERT_FALSE(GameSettings::Override("slowerEnemies=on"));
    ASSERT_FALSE(GameSettings::Override("aimHelp=on"));
    Make();
    object->SetActive(true);
    EXPECT_EQ(screen->assistsText->text, "ASSISTS: SLOWER ENEMIES, AIM HELP");
}

// The generator puts the mode's name into the test name, so names in kModes must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, LevelCompleteTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

// The expected texts match five characters, from the fourth on, of a duration written as
// [-][d.]hh:mm:ss. 3725 s is 01:02:05 and loses its hour; a minus sign or a day count shifts the
// window, so -30 s, -00:00:30, gives ":00:3" and 90061 s, 1.01:01:01, gives "1:01:".
TEST(LevelCompleteTextTest, CompletionTimeKeepsMinutesAndSeconds) {
    for (auto [seconds, shown] : std::vector<std::pair<double, const char*>>{{0, "00:00"},
                                                                             {200, "03:20"},
                                                                             {3599, "59:59"},
                                                                             {3725, "02:05"},
                                                                             {-30, ":00:3"},
                                                                             {-1, ":00:0"},
                                                                             {12.5, "00:12"},
                                                                             {90061, "1:01:"}})
        EXPECT_EQ(LevelCompleteScreen::CompletionText(seconds), shown) << seconds;
}

}  // namespace
