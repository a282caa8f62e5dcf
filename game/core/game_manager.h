// GameManager: the game state that outlives scene loads (level, status, mode, chosen
// dinosaur, settings flags, click sound) and the registrations the scene objects make at
// creation so that every other component finds them.
#pragma once
#include "game/core/game_mode.h"
#include "game/core/game_status.h"
#include "game/core/singleton.h"
#include "platform/audio/audio_source.h"

class UIManager;
class Timer;
class GameController;
class Player;

class GameManager : public Singleton<GameManager> {
    SAURHUNT_COMPONENT(GameManager)
public:
    // Level number 1..10; entry currentLevel - 1 of CONTROLLER->levels is its Level.
    int currentLevel = 1;
    // Whole seconds left on the level timer when the level was won.
    int levelRemainingTime = 0;
    GAME_STATUS gameStatus = GAME_STATUS::BEGIN;
    bool isSound = true;
    int levelStars = 0;
    GAME_MODE GameMode = GAME_MODE::Sniper;
    // The chosen dinosaur: 1 dilo_cs, 2 comp_cs, 3 rex_cs (0: none chosen in the shop).
    int selectedGun = 1;
    // Difficulty of the settings menu, cycling 1, 2, 3.
    int mode = 1;
    // The click sound that button handlers play; set in the scene.
    engine::Handle<engine::AudioSource> buttonSound;

    // The objects most recently registered by the loaded scene; each dies with its scene and
    // reads as none until the next scene registers its own.
    static inline engine::Handle<UIManager> UI;
    static inline engine::Handle<Timer> TIMER;
    static inline engine::Handle<GameController> CONTROLLER;
    static inline engine::Handle<Player> player;
    static inline bool isVideoShown = false;

    void Awake() override;

    // The shop's rewarded video has paid out: hand the reward to the selection panel.
    void OnRewardedVideoAdCompleted();
};
