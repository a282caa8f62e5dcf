// wAudioSettings: the audio settings widget; its close button pops the audio settings.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wAudioSettings : public Widget {
    SAURHUNT_COMPONENT(wAudioSettings)
public:
    engine::Handle<engine::Button> m_closeButton;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tandril::Widget
