// wGameSettings: the game settings widget; it closes itself by its own kind, whatever it was pushed as.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wGameSettings : public Widget {
    SAURHUNT_COMPONENT(wGameSettings)
public:
    engine::Handle<engine::Button> m_closeButton;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tandril::Widget
