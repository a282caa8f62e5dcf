// wPopUp: a generic pop-up whose close button pops the top widget.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wPopUp : public Widget {
    SAURHUNT_COMPONENT(wPopUp)
public:
    engine::Handle<engine::Button> m_closeButton;

    void Awake() override;
    void OnDestroy() override { Reset(); }
    void UpdateWidget() override {}
    // Takes the close button's handler off.
    void Reset();
};

}  // namespace Tandril::Widget
