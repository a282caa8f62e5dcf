// wMiniGame: the mini game: Space draws a lucky number into the main menu widget.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wMiniGame : public Widget {
    SAURHUNT_COMPONENT(wMiniGame)
public:
    engine::Handle<engine::Button> m_closeButton;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void UpdateWidget() override;
};

}  // namespace Tandril::Widget
