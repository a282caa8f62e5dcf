#include "game/flow/timer.h"

#include <cmath>
#include <cstdio>

#include "game/core/game_controller.h"
#include "game/core/game_manager.h"

SAURHUNT_REFLECT(Timer) {
    t.Field("RemainingTime", &Timer::RemainingTime);
    t.Field("GUITimer", &Timer::GUITimer);
    t.Field("IsPause", &Timer::IsPause);
    t.Method("StartTime", &Timer::StartTime);
    t.Method("StopTime", &Timer::StopTime);
    t.Computed("counting", [](const Timer& timer) { return engine::Json(timer.IsCounting()); });
}

void Timer::Awake() {
    GameManager::TIMER = this;
    GUITimer = GetComponent<engine::Text>();
}

std::string Timer::TimeText(float seconds) {
    // Written as [-]hh:mm:ss[.fffffff] in 100 ns ticks, then the five characters from the
    // fourth on are kept.
    double value = seconds;
    bool negative = value < 0;
    long long ticks = std::llround(std::fabs(value) * 1e7);
    long long whole = ticks / 10000000;
    long long fraction = ticks % 10000000;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", whole / 3600,
                          (whole / 60) % 60, whole % 60);
    std::string text(buf, static_cast<size_t>(n));
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07lld", fraction);
        text += buf;
    }
    return text.substr(3, 5);
}

namespace {
// Clears the countdown's flag when its sequence ends in any way (done, stopped, destroyed).
struct RunningFlag {
    std::shared_ptr<bool> flag;
    ~RunningFlag() { *flag = false; }
};
}  // namespace

engine::Sequence Timer::StartTime() {
    if (running_) *running_ = false;
    running_ = std::make_shared<bool>(true);
    RunningFlag mine{running_};
    while (RemainingTime > 0) {
        co_await engine::WaitForSeconds(1.0f);
        if (!*mine.flag) co_return;
        if (!IsPause) RemainingTime -= 1;
        // A timer whose object has no text still counts.
        if (engine::Text* text = GUITimer.Get()) text->text = TimeText(RemainingTime);
        if (RemainingTime == 0 && GameManager::Instance()->gameStatus == GAME_STATUS::GAME_PLAY)
            StartCoroutine(GameManager::CONTROLLER->GameOver());
    }
}

void Timer::StopTime() {
    if (running_) *running_ = false;
}
