/*
 * Runs the level-lost screen and the way back from it. Start keeps the scene's text and marks the
 * game as over; the video button then hands the ad manager a callback, and of its four outcomes
 * only Watched leads into the continue, while the others just change the text. The continue
 * restores clock, health, panel and status in one pass and hides this object last.
 */
#include "game/flow/game_over.h"

#include "game/ads/ads_manager.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/timer.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ads_services.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

SAURHUNT_REFLECT(GameOver) {
    t.Base<UIScreen>();
    t.Field("dialogueText", &GameOver::dialogueText);
    t.Field("dialogueTextHealth", &GameOver::dialogueTextHealth);
    t.Field("healthSlider", &GameOver::healthSlider);
    t.Field("PlayerHealth", &GameOver::PlayerHealth);
    t.Method("OnRewardedVideoAdCompletedGameOverStop", &GameOver::OnRewardedVideoAdCompletedGameOverStop);
    t.Method("OnRewardedVideoButtonHealth", &GameOver::OnRewardedVideoButtonHealth);
    t.Method("OnRewardedVideoButton", &GameOver::OnRewardedVideoButton);
    t.Method("ShowAd", &GameOver::ShowAd);
}

void GameOver::Start() {
    // Say overwrites this text, so the scene's wording is taken before a video can be asked for;
    // the continue puts it back from reason_.
    if (engine::Text* text = dialogueText.Get()) reason_ = text->text;
    UIScreen::OnEnable();
    GameManager::isVideoShown = false;
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::GAME_OVER;
    StartCoroutine(ShowAd());
}

engine::Sequence GameOver::ShowAd() {
    co_await engine::WaitForSeconds(1.5f);
}

void GameOver::OnRewardedVideoAdCompletedGameOverStop() {
    engine::Time::timeScale = 1;
    if (engine::Slider* slider = healthSlider.Get()) slider->SetValue(slider->value() + 200);
    GameManager::isVideoShown = true;

    GameManager* gm = GameManager::Instance().Get();
    Timer* timer = GameManager::TIMER.Get();
    GameController* controller = GameManager::CONTROLLER.Get();
    const int level = gm ? gm->currentLevel : 0;
    // Level numbers start at 1 and the vector at 0, so level 3 reads levels[2]. A level of 0,
    // which is also what a missing GameManager gives, fails the range test. With a LevelTime of 60
    // the timer restarts from 90.
    if (timer && controller && level >= 1 && level <= static_cast<int>(controller->levels.size()) &&
        controller->levels[level - 1]) {
        timer->RemainingTime = controller->levels[level - 1]->LevelTime + 30;
        timer->StartCoroutine(timer->StartTime());
    } else {
        engine::Log(gameObject()->Path() + ": continue without a level timer or a Level for level " +
                    std::to_string(level) + "; the timer is not restarted");
    }

    // Back to life: a full health bar and the panel's clock, so play goes on.
    if (engine::GameObject* bar = PlayerHealth.Get())
        if (engine::Image* image = bar->GetComponent<engine::Image>()) image->SetFillAmount(1);
    // Comes after the timer block so that the panel gets the time just set there; without a timer
    // it is offered 30 s.
    if (GamePlayPanel* panel = engine::FindObjectOfType<GamePlayPanel>())
        panel->ContinueLevel(timer ? timer->RemainingTime : 30.0f);

    if (gm) gm->gameStatus = GAME_STATUS::GAME_PLAY;
    if (engine::Text* text = dialogueText.Get()) text->text = reason_;
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::GAME_PLAY);
    gameObject()->SetActive(false);
}

// The continue costs a video watched to its end; its reward comes here, not to the shop.
void GameOver::OnRewardedVideoButtonHealth() {
    PlayButtonSound();
    if (waitingForVideo_) return;
    AdsManager* ads = AdsManager::Instance().Get();
    if (!ads) return Say(NoVideoReason());
    // Set before the request, so a callback that arrives during the call still clears it; set
    // afterwards, it would stay true and block later presses.
    waitingForVideo_ = true;
    // The video can outlast this screen, so the callback keeps a handle and looks the screen up
    // again instead of holding `this`.
    engine::Handle<GameOver> self(this);
    ads->ShowRewardedVideoForContinue([self](AdsManager::ContinueVideo end) {
        GameOver* screen = self.Get();
        if (!screen) return;
        screen->waitingForVideo_ = false;
        switch (end) {
            case AdsManager::ContinueVideo::Watched:
                return screen->OnRewardedVideoAdCompletedGameOverStop();
            case AdsManager::ContinueVideo::Skipped:
                return screen->Say(kSkipped);
            case AdsManager::ContinueVideo::Failed:
                return screen->Say(kFailed);
            case AdsManager::ContinueVideo::NoVideo:
                return screen->Say(NoVideoReason());
        }
    });
}

const char* GameOver::NoVideoReason() {
    return engine::AdsServices::adsOn ? kNoVideo : kAdsOff;
}

void GameOver::Say(const char* why) {
    if (engine::Text* text = dialogueText.Get()) text->text = why;
}

void GameOver::OnRewardedVideoButton() {}
