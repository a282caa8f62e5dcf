// wMiniGame: the mini game: Space draws a lucky number into the main menu widget, and shows
// it on the mini game itself (m_numberText), which covers the main menu widget.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Tandril::Widget {

class wMiniGame : public Widget {
    SAURHUNT_COMPONENT(wMiniGame)
public:
    engine::Handle<engine::Button> m_closeButton;
    engine::Handle<engine::Text> m_numberText;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void UpdateWidget() override;
};

}  // namespace Tandril::Widget
