/*
 * Drives a level from start to win, loss or exit by polling: Update reads the static signals and
 * the clock each frame and keeps the matching overlay up. Because a won or lost level writes the
 * slow time scale again on each frame, leaving that state takes clearing its cause as well as
 * resetting the scale. Start resets the statics, which outlive the panel, and sets the objective
 * before it begins typing it. The stored level number picks one table row that supplies scenery,
 * quota and objective text.
 */
#include "game/flow/game_play_panel.h"

#include <algorithm>
#include <cstdio>

#include "game/ads/ads_manager.h"
#include "game/core/app_constants.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/game_settings.h"
#include "game/core/scene_switch.h"
#include "game/menus/level_selection.h"
#include "game/menus/settings_screen.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/text_fit.h"

SAURHUNT_REFLECT(GamePlayPanel) {
    t.Base<UIScreen>();
    t.Field("adBool", &GamePlayPanel::adBool);
    t.Field("adBool1", &GamePlayPanel::adBool1);
    t.Field("PausePanel", &GamePlayPanel::PausePanel);
    t.Field("CompletePanel", &GamePlayPanel::CompletePanel);
    t.Field("FailPanel", &GamePlayPanel::FailPanel);
    t.Field("QuitPanel", &GamePlayPanel::QuitPanel);
    t.Field("CompleteTime", &GamePlayPanel::CompleteTime);
    t.Field("mapTime", &GamePlayPanel::mapTime);
    t.Field("timeText", &GamePlayPanel::timeText);
    t.Field("myHelp", &GamePlayPanel::myHelp);
    t.Field("helpText", &GamePlayPanel::helpText);
    t.Field("story", &GamePlayPanel::story);
    t.Field("forest", &GamePlayPanel::forest);
    t.Field("jungle", &GamePlayPanel::jungle);
    t.Static("animalsToKill", &GamePlayPanel::animalsToKill);
    t.Static("LevelIsComplete", &GamePlayPanel::LevelIsComplete);
    t.Static("GameOver", &GamePlayPanel::GameOver);
    t.Method("PauseButton", &GamePlayPanel::PauseButton);
    t.Method("ResumeButton", &GamePlayPanel::ResumeButton);
    t.Method("RestartButton", &GamePlayPanel::RestartButton);
    t.Method("NextButton", &GamePlayPanel::NextButton);
    t.Method("HomeButton", &GamePlayPanel::HomeButton);
    t.Method("QuitYes", &GamePlayPanel::QuitYes);
    t.Method("QuitNo", &GamePlayPanel::QuitNo);
    t.Method("enviorment", &GamePlayPanel::enviorment);
    t.Method("theText", &GamePlayPanel::theText);
    t.Method("LevelCompleteCheck", &GamePlayPanel::LevelCompleteCheck);
    t.Method("Helptext", &GamePlayPanel::Helptext);
    t.Method("ContinueLevel", &GamePlayPanel::ContinueLevel);
    // clockSpent_ is private, so its value is registered through the getter.
    t.Computed("clockSpent", [](const GamePlayPanel& p) { return p.ClockSpent(); });
}

namespace {

// Slow rather than stopped: 1 s of real time is 0.01 s of game time, so game-time waits still end,
// only a hundred times later.
constexpr float kOverlayTimeScale = 0.01f;
constexpr int kCompletionReward = 100;

void SetActive(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

void SetStatus(GAME_STATUS status) {
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = status;
}

// The run's ad manager; none in scenes and tests that carry no ads.
AdsManager* Ads() {
    return AdsManager::Instance().Get();
}

void ShowInterstitial() {
    if (AdsManager* ads = Ads()) ads->ShowInterstitialAdAdmob();
}

// A banner at the top during play, and no medium banner left over from the menus.
void StartBanners() {
    AdsManager* ads = Ads();
    if (!ads) return;
    ads->RequestBannerAd();
    ads->ShowBannerVendraAd();
    if (ads->bannerMediumView) ads->bannerMediumView->Destroy();
}

// The length in bytes of the UTF-8 character that starts with `lead`.
size_t CharLength(unsigned char lead) {
    // Tested from the highest lead byte down: 0xE2 gives 3, 0xC3 gives 2. ASCII gives 1, and so
    // does a stray continuation byte, so a caller stepping by this length always moves on.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A root object of the loaded scene by name, active or not.
engine::GameObject* SceneRoot(const std::string& name) {
    // The first match wins, and a root already waiting to be destroyed is passed over so that no
    // handle is set to it.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().roots)
        if (root->name == name && !root->IsDestroyPending()) return root;
    return nullptr;
}

}  // namespace

const GamePlayPanel::LevelRow* GamePlayPanel::Row(int levelNumber) {
    static constexpr LevelRow kLevels[] = {{2, true},  {3, false}, {3, true},  {4, false}, {5, true},
                                           {3, false}, {5, true},  {4, false}, {2, true},  {7, false}};
    // Levels count from 1 and the array from 0: level 4 reads index 3, a quota of 4 in the jungle.
    // The pointer refers to static storage, so callers may keep it; they must test it for null.
    if (levelNumber < 1 || levelNumber > static_cast<int>(std::size(kLevels))) return nullptr;
    return &kLevels[levelNumber - 1];
}

std::string GamePlayPanel::Objective(int quota) {
    return "Kill and Eat '" + std::to_string(quota) + "' Animals to Complete the Level.";
}

std::string GamePlayPanel::ClockText(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(seconds));
    return buf;
}

int GamePlayPanel::StoredLevelNumber() {
    return engine::PlayerPrefs::GetInt(AppConstants::LevelNumberKey);
}

void GamePlayPanel::Start() {
    // An overlay of the previous level may have left the scale at 0.01, and the scale is global.
    engine::Time::timeScale = 1;
    CompleteTime = 32;
    animalsToKill = 0;
    // 500 s, or 500 x 1.5 = 750 s with the assist on.
    mapTime = GameSettings::Flag("longerClock") ? kLevelSeconds * kLongerClock : kLevelSeconds;
    clockSpent_ = 0;
    ShowClock();
    enviorment();
    theText();
    StartCoroutine(Helptext());
    SetActive(myHelp, true);
    SetActive(FailPanel, false);
    SetActive(CompletePanel, false);
    SetActive(PausePanel, false);
    SetActive(QuitPanel, false);
    LevelIsComplete = false;
    GameOver = false;
    adBool = true;
    adBool1 = true;
    StartBanners();
}

void GamePlayPanel::Update() {
    // Checked before the clock runs, so the frame that wins the level takes no more time off it.
    LevelCompleteCheck();
    const float dt = engine::Time::deltaTime;
    if (!GameOver && !LevelIsComplete) {
        mapTime -= dt;
        clockSpent_ += dt;
        ShowClock();
    }
    if (mapTime <= 0 || GameOver) {
        engine::Time::timeScale = kOverlayTimeScale;
        SetActive(FailPanel, true);
    }
    // Over the settings screen the back key is its BACK.
    if (engine::Input::BackPressed() && !SettingsScreen::HasBackKey()) {
        // Over the pause screen time stays stopped; elsewhere the question slows it.
        const bool paused = PausePanel && PausePanel->activeSelf();
        // Remembered only while the question is not yet up. A second press of the back key would
        // otherwise store the question's own scale over the one to return to.
        if (!QuitPanel || !QuitPanel->activeSelf()) timeScaleBeforeQuit_ = engine::Time::timeScale;
        if (!paused) engine::Time::timeScale = kOverlayTimeScale;
        SetActive(QuitPanel, true);
    }
    if (LevelIsComplete) {
        ShowClock();
        engine::Time::timeScale = kOverlayTimeScale;
        CompleteTime -= dt;
        SetActive(CompletePanel, true);
    }
}

void GamePlayPanel::ShowClock() {
    if (engine::Text* text = timeText.Get()) text->text = ClockText(mapTime);
}

void GamePlayPanel::enviorment() {
    // A handle set in the scene takes precedence; the search by name only fills an empty one.
    if (!forest) forest = SceneRoot("Forest");
    if (!jungle) jungle = SceneRoot("Jungle");
    const LevelRow* row = Row(StoredLevelNumber());
    if (!row) return;
    SetActive(forest, row->forest);
    SetActive(jungle, !row->forest);
}

void GamePlayPanel::theText() {
    if (const LevelRow* row = Row(StoredLevelNumber())) story = Objective(row->quota);
}

void GamePlayPanel::LevelCompleteCheck() {
    if (LevelIsComplete || paid_) return;
    const LevelRow* row = Row(StoredLevelNumber());
    if (!row || animalsToKill != row->quota) return;
    // LevelIsComplete alone is not enough of a guard: NextButton and HomeButton clear it while the
    // kill count still equals the quota, so a further frame before the scene changes would pay
    // again.
    paid_ = true;
    LevelIsComplete = true;
    LevelSelection::Complete = true;
    if (GameController* controller = GameManager::CONTROLLER.Get())
        StartCoroutine(controller->CompleteLevel());
    // The saturating sum stops at the integer limit, so a very large stored total does not wrap to
    // a negative one.
    engine::PlayerPrefs::SetInt(
        AppConstants::TOTAL_STARS,
        engine::Math::SaturatingAdd(engine::PlayerPrefs::GetInt(AppConstants::TOTAL_STARS),
                                    kCompletionReward));
}

engine::Sequence GamePlayPanel::Helptext() {
    // A copy, so a change to story during the waits cannot shift the offsets the loop uses.
    const std::string text = story;
    // The box is laid out for the whole objective from the first letter, and a word that will
    // not fit its line starts the next one as it begins, not halfway through.
    size_t shown = 0;
    // `shown` counts bytes of the whole box text, including what the scene already had there,
    // while `i` below counts bytes of the objective alone.
    if (engine::Text* help = helpText.Get()) {
        shown = help->text.size();
        help->typing = help->text + text;
    }
    for (size_t i = 0; i < text.size();) {
        // Advances by whole UTF-8 characters so that none is shown half typed; the minimum keeps a
        // character cut off at the end of the string from running past it.
        const size_t n = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        i += n;
        shown += n;
        if (engine::Text* help = helpText.Get()) help->text = engine::text_fit::TypedSoFar(*help, shown);
        // The objective for a quota of 2 has 47 characters, so typing takes about 4.7 s and the
        // box closes some 3 s later. The handle is looked up again after each wait, as the text
        // may be gone by then.
        co_await engine::WaitForSeconds(0.1f);
    }
    if (engine::Text* help = helpText.Get()) {
        help->text = help->typing;
        help->typing.clear();
    }
    co_await engine::WaitForSeconds(3.0f);
    SetActive(myHelp, false);
}

void GamePlayPanel::ContinueLevel(float seconds) {
    GameOver = false;
    // Never shortens the clock: with 120 s left and 90 offered it stays at 120, while a spent
    // clock at -0.01 becomes 90. Clearing GameOver alone would not do after a spent clock, since
    // Update also fails the level at zero or below.
    mapTime = std::max(mapTime, seconds);
    ShowClock();
    // Update only ever opens this overlay, so it has to be closed here. The time scale is left to
    // the caller, which sets it to 1.
    SetActive(FailPanel, false);
}

GamePlayPanel* GamePlayPanel::Current() {
    return engine::FindObjectOfType<GamePlayPanel>();
}

void GamePlayPanel::Click() const {
    if (engine::AudioSource* click = GetComponent<engine::AudioSource>()) click->Play();
}

void GamePlayPanel::PauseButton() {
    ShowInterstitial();
    Click();
    SetActive(PausePanel, true);
    engine::Time::timeScale = kOverlayTimeScale;
}

void GamePlayPanel::ResumeButton() {
    Click();
    engine::Time::timeScale = 1;
    SetActive(PausePanel, false);
    ShowInterstitial();
}

// The restarted level starts like any level start, in GAME_PLAY, so its controller switches
// on the chosen dinosaur again (from the fail overlay the status is GAME_OVER, from the pause
// overlay PAUSE).
void GamePlayPanel::RestartButton() {
    Click();
    GameOver = false;
    SetActive(FailPanel, false);
    engine::Time::timeScale = 1;
    SetStatus(GAME_STATUS::GAME_PLAY);
    // The stored level number is not touched, so the same level loads again.
    SceneSwitch::Load("GamePlay");
    ShowInterstitial();
}

void GamePlayPanel::NextButton() {
    Click();
    // Left set, this would make Update put the scale back to 0.01 on any frame that runs before
    // the menu is loaded.
    LevelIsComplete = false;
    engine::Time::timeScale = 1;
    SetStatus(GAME_STATUS::BEGIN);
    SceneSwitch::Load("Menu");
    ShowInterstitial();
}

void GamePlayPanel::HomeButton() {
    Click();
    // Both signals are static and would otherwise still be set after the panel is gone.
    LevelIsComplete = false;
    GameOver = false;
    engine::Time::timeScale = 1;
    SetStatus(GAME_STATUS::BEGIN);
    SceneSwitch::Load("Menu");
    ShowInterstitial();
}

void GamePlayPanel::QuitYes() {
    Click();
    engine::Application::Quit();
}

// Back to what the question came over: play at full speed, the pause screen stopped (a
// failed or won level's overlay holds its own 0.01 again from the next frame).
void GamePlayPanel::QuitNo() {
    Click();
    const bool paused = PausePanel && PausePanel->activeSelf();
    engine::Time::timeScale = paused ? timeScaleBeforeQuit_ : 1;
    SetActive(QuitPanel, false);
}
