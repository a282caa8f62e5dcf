// A small level made in code for the level-flow tests: game manager, controller with three
// levels, level timer, screen manager and the gameplay panel with its overlays and texts.
#pragma once
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/timer.h"
#include "game/ui/ui_manager.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/text.h"
#include "tests/game/core/game_fixture.h"

namespace gametest {

// The constructor builds all but the panel, so a test can still set preferences, time scale or
// scenery before it calls MakePanel.
struct FlowWorld : GameWorld {
    GameManager* gm = nullptr;
    GameController* controller = nullptr;
    Timer* timer = nullptr;
    UIManager* ui = nullptr;
    GamePlayPanel* panel = nullptr;
    engine::GameObject* forest = nullptr;
    engine::GameObject* jungle = nullptr;

    FlowWorld() {
        engine::PlayerPrefs::UseMemory();
        gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
        engine::GameObject* c = engine::GameObject::Create("GameController");
        controller = c->AddComponent<GameController>();
        // The order matters: level n is entry n - 1, so level 1 has 200 s and level 2 has 500 s,
        // numbers the tests expect on the clock and in the completion time.
        for (float seconds : {200.0f, 500.0f, 180.0f}) {
            engine::GameObject* l = engine::GameObject::Create("Level");
            l->transform()->SetParent(c->transform());
            auto* level = l->AddComponent<Level>();
            level->LevelTime = seconds;
            controller->levels.push_back(level);
        }
        engine::GameObject* t = engine::GameObject::Create("Timer");
        t->AddComponent<engine::Text>();
        timer = t->AddComponent<Timer>();
        ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
        forest = engine::GameObject::Create("Forest");
        jungle = engine::GameObject::Create("Jungle");
    }
    ~FlowWorld() override {
        // These are statics and outlive the world; without the reset, one test's kills or finished
        // level would carry over into the next.
        GamePlayPanel::animalsToKill = 0;
        GamePlayPanel::LevelIsComplete = false;
        GamePlayPanel::GameOver = false;
        engine::PlayerPrefs::UseStore(nullptr);
    }

    // Overlays start hidden, so one found active later was opened by the panel.
    engine::GameObject* Overlay(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
    // The panel for the stored level `levelNumber`, started by one frame.
    GamePlayPanel* MakePanel(int levelNumber, const std::string& sceneStory = "") {
        // Stored before the first frame, because the panel's start picks its level from this
        // number.
        engine::PlayerPrefs::SetInt("LevelNumber", levelNumber);
        engine::GameObject* p = engine::GameObject::Create("Panel");
        panel = p->AddComponent<GamePlayPanel>();
        panel->PausePanel = Overlay("Pause");
        panel->CompletePanel = Overlay("Complete");
        panel->FailPanel = Overlay("Fail");
        panel->QuitPanel = Overlay("Quit");
        panel->timeText = engine::GameObject::Create("Clock")->AddComponent<engine::Text>();
        engine::GameObject* help = engine::GameObject::Create("Help");
        panel->myHelp = help;
        panel->helpText = help->AddComponent<engine::Text>();
        // The objective is typed out behind this text, which stays as its prefix.
        panel->helpText->text = "Goal: ";
        // Only a level outside the table keeps this text; for levels 1 to 10 the start replaces it
        // with the table's objective.
        panel->story = sceneStory;
        panel->forest = forest;
        panel->jungle = jungle;
        // The start runs in this frame, so every field has to be set above it. The frame also
        // takes its game time off the clock, at the time scale in force when it began.
        Frames(1);
        return panel;
    }
    // Reads the object's own flag, not its parents'; the handle must be set.
    static bool Active(const engine::Handle<engine::GameObject>& o) { return o->activeSelf(); }
};

}  // namespace gametest
