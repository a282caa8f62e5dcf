// SettingsMenu: the menu scene's settings panel with four indicators. Sound switches the
// game's sound on and off (GameManager::isSound, heard through the listener's volume), music
// pauses all game audio through the global listener, controls and mode step through three choices each. None
// of it is saved: the indicators start at their first step each time the panel is created.
#pragma once
#include <memory>

#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

class SettingsMenu : public engine::Component {
    SAURHUNT_COMPONENT(SettingsMenu)
public:
    engine::Handle<engine::Text> controllerText;
    engine::Handle<engine::Text> modeText;
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;
    engine::Handle<engine::Image> soundImage;
    engine::Handle<engine::Image> musicImage;
    int modeNumber = 1;
    int controllerNumber = 1;

    void Start() override;

    void OnSoundIndicatorButton();
    void OnMusicIndicatorButton();
    void OnControlsIndicatorButton();
    void OnModeIndicatorButton();
    void OnMenuButton();
    void OnBackButton();

    // Labels of steps 1..3.
    static const char* ControllerLabel(int step);
    static const char* ModeLabel(int step);

private:
    static void PlayClick();
    void SetSprite(engine::Handle<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite);
};
