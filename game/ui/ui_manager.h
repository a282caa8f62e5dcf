// UIManager: the scene's switch between full-screen panels, published as GameManager::UI.
//
// Placeholder until the screen manager is written: it registers itself and answers GetUI,
// but holds no panels yet, so every lookup reads as none.
#pragma once
#include "game/ui/screen_name.h"
#include "platform/core/world.h"

class UIManager : public engine::Component {
    SAURHUNT_COMPONENT(UIManager)
public:
    void Awake() override;

    // The first panel carrying `sName`, or none.
    engine::Component* GetUI(SCREEN_NAME sName) const;
};
