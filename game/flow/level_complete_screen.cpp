/*
 * Saves the result of a won level to PlayerPrefs and shows it. OnEnable does the saving in a fixed
 * order: the timer stops, the unlock counter and the level's bests are raised, and only then is
 * the total score summed from those stored values. Awake fills in the assists line and starts the
 * coroutine that swaps the description for the main content, while OnContinueButton leaves for the
 * menu. Each mode supplies its own counter key and description time through the two virtual
 * methods.
 */
#include "game/flow/level_complete_screen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "game/core/app_constants.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/game_settings.h"
#include "game/core/scene_switch.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/timer.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/prefs/player_prefs.h"

using engine::PlayerPrefs;

SAURHUNT_REFLECT(LevelCompleteScreen) {
    t.Base<UIScreen>();
    t.Field("completionTime", &LevelCompleteScreen::completionTime);
    t.Field("scoreUI", &LevelCompleteScreen::scoreUI);
    t.Field("coinsUI", &LevelCompleteScreen::coinsUI);
    t.Field("totalCoins", &LevelCompleteScreen::totalCoins);
    t.Field("totalScore", &LevelCompleteScreen::totalScore);
    t.Field("MainScreen", &LevelCompleteScreen::MainScreen);
    t.Field("Des", &LevelCompleteScreen::Des);
    t.Field("assistsText", &LevelCompleteScreen::assistsText);
    t.Method("OnContinueButton", &LevelCompleteScreen::OnContinueButton);
    t.Method("LevelCompleteText", &LevelCompleteScreen::LevelCompleteText);
}

namespace {

// Levels beyond the tenth hold no bests, so the score sum stops there whatever a damaged
// unlock counter says.
constexpr int kLevelCount = 10;

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

// Keeps a best value, so an equal or lower result leaves the stored one alone. Stars and seconds
// are raised separately, so a level's stored pair can come from two different plays.
void RaiseTo(const std::string& key, int value) {
    if (PlayerPrefs::GetInt(key) < value) PlayerPrefs::SetInt(key, value);
}

}  // namespace

// Rounds once, to ten-millionths of a second, before splitting into units, so a carry reaches the
// minutes: 59.99999999 becomes 01:00. For 75.5 the full text is "00:01:15.5000000" and the cut
// gives "01:15". The text has at least eight characters, so the cut always starts inside it.
std::string LevelCompleteScreen::CompletionText(double seconds) {
    const bool negative = seconds < 0;
    const long long ticks = std::llround(std::fabs(seconds) * 1e7);
    const long long whole = ticks / 10000000;
    const long long fraction = ticks % 10000000;
    const long long days = whole / 86400;
    char buf[96];
    int n = 0;
    if (days > 0)
        n = std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", days,
                          (whole / 3600) % 24, (whole / 60) % 60, whole % 60);
    else
        n = std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", whole / 3600,
                          (whole / 60) % 60, whole % 60);
    std::string text(buf, static_cast<size_t>(n));
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07lld", fraction);
        text += buf;
    }
    return text.substr(3, 5);
}

void LevelCompleteScreen::Awake() {
    UIScreen::Awake();
    const std::string assists = GameSettings::AssistsOn();
    // With no assists an empty string is written, which clears whatever the label held.
    SetText(assistsText, assists.empty() ? std::string() : "ASSISTS: " + assists);
    StartCoroutine(LevelCompleteText());
}

engine::Sequence LevelCompleteScreen::LevelCompleteText() {
    GameManager* gm = GameManager::Instance().Get();
    // In another status the coroutine ends here and leaves both objects as they were.
    if (!gm || gm->gameStatus != GAME_STATUS::SUCCESS) co_return;
    if (engine::GameObject* des = Des.Get()) des->SetActive(true);
    if (engine::GameObject* main = MainScreen.Get()) main->SetActive(false);
    co_await engine::WaitForSeconds(DescriptionSeconds());
    // The handles are read again after the wait instead of carrying raw pointers across it.
    if (engine::GameObject* des = Des.Get()) des->SetActive(false);
    if (engine::GameObject* main = MainScreen.Get()) main->SetActive(true);
}

void LevelCompleteScreen::OnEnable() {
    UIScreen::OnEnable();
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    const int level = gm->currentLevel;
    PlayerPrefs::SetInt(AppConstants::GamePlayHealth,
                        engine::Math::SaturatingAdd(PlayerPrefs::GetInt(AppConstants::GamePlayHealth), 1));
    Timer* timer = GameManager::TIMER.Get();
    if (timer) timer->StopTime();

    const std::string& counterKey = UnlockCounterKey();
    const int counter = PlayerPrefs::GetInt(counterKey);
    // With a counter of 3, winning level 3 stores 4, while replaying level 2 changes nothing.
    // Showing the screen again for level 3 then finds 3 below 4, so one win unlocks one level.
    if (level >= counter) PlayerPrefs::SetInt(counterKey, engine::Math::SaturatingAdd(counter, 1));
    // The clock the player saw is the panel's: its seconds left are the level's result, and
    // the time the level took is what that clock ran (the level timer runs only after a
    // continue, so it serves only where a level has no panel).
    const GamePlayPanel* panel = GamePlayPanel::Current();
    // This must come before the bests are raised, since levelRemainingTime is what gets stored.
    // Without a panel it keeps the value it already had.
    if (panel) gm->levelRemainingTime = std::max(panel->ClockLeft(), 0);
    RaiseTo(AppConstants::Numbered(AppConstants::LEVEL_STARS, level), gm->levelStars);
    RaiseTo(AppConstants::Numbered(AppConstants::LEVEL_REMAINING_TIME, level), gm->levelRemainingTime);

    GameController* controller = GameManager::CONTROLLER.Get();
    // Levels count from 1 and the array from 0, so level 1 reads levels[0]. The range check yields
    // a null record for a level outside the array.
    const Level* record = controller && level >= 1 && level <= static_cast<int>(controller->levels.size())
                              ? controller->levels[level - 1].Get()
                              : nullptr;
    if (panel) {
        SetText(completionTime, CompletionText(panel->ClockSpent()));
    } else if (record) {
        // The time taken is the level's allowance less what the timer has left: 300 with 120 left
        // gives 180, shown as "03:00". With no timer the whole allowance is shown.
        const double left = timer ? timer->RemainingTime : 0.0;
        SetText(completionTime, CompletionText(static_cast<double>(record->LevelTime) - left));
    } else {
        engine::Log(gameObject()->Path() + ": no Level for level " + std::to_string(level) +
                    " in the GameController's levels; the completion time is not shown");
    }

    // The counter and bests are already stored, so this win is included. Bests of 3 stars with 120
    // seconds and 2 stars with 90 add up to 540. The products are summed as long long and clamped
    // before the cast, so large stored values cannot overflow the int score.
    long long sum = 0;
    for (int c = 1; c <= std::min(PlayerPrefs::GetInt(counterKey), kLevelCount); ++c)
        sum += static_cast<long long>(
                   PlayerPrefs::GetInt(AppConstants::Numbered(AppConstants::LEVEL_STARS, c))) *
               PlayerPrefs::GetInt(AppConstants::Numbered(AppConstants::LEVEL_REMAINING_TIME, c));
    totalScore = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    PlayerPrefs::SetInt(AppConstants::SCORES, totalScore);
    SetText(scoreUI, std::to_string(totalScore));
    SetText(coinsUI, std::to_string(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS)));
}

void LevelCompleteScreen::OnContinueButton() {
    PlayButtonSound();
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::SELECTION;
    engine::Time::timeScale = 1;
    SceneSwitch::Load("Menu");
}
