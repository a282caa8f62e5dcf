// LoadingScreen: loads the gameplay scene of the game mode ("GamePlay" for Sniper,
// "GameAssault" for Assault, "Menu" for anything else) asynchronously and shows how far it
// has got as a percentage: (progress + 0.1) x 100, halves to the even neighbour, never above
// 100 (the load's progress runs up to 1 here, so "110 %" would show in its last frame).
#pragma once
#include <memory>
#include <string>

#include "game/ui/ui_screen.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

class LoadingScreen : public UIScreen {
    SAURHUNT_COMPONENT(LoadingScreen)
public:
    engine::Handle<engine::Text> loadingPercentageText;
    // The load in progress, once started.
    std::shared_ptr<engine::AsyncOperation> async;
    std::string sceneName;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    static std::string SceneFor(int gameMode);
    static std::string PercentText(float progress);

private:
    engine::Sequence Load();
};
