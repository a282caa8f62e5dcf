// wSetting: the settings widget: audio, game and save-changes widgets, and close.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wSetting : public Widget {
    SAURHUNT_COMPONENT(wSetting)
public:
    engine::Handle<engine::Button> m_audioButton;
    engine::Handle<engine::Button> m_gameButton;
    engine::Handle<engine::Button> m_saveButton;
    engine::Handle<engine::Button> m_closeButton;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tandril::Widget
