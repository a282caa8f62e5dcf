/*
 * Stops game time on the first start and again on every enable; nothing here restores it, so
 * whatever closes the screen has to.
 */
#include "game/flow/game_pause.h"

SAURHUNT_REFLECT(GamePause) {
    t.Base<UIScreen>();
    t.Method("ad", &GamePause::ad);
}

void GamePause::Start() {
    StartCoroutine(ad());
    engine::Time::timeScale = 0;
}

void GamePause::OnEnable() {
    UIScreen::OnEnable();
    engine::Time::timeScale = 0;
}

engine::Sequence GamePause::ad() {
    co_await engine::WaitForSeconds(1.0f);
}
