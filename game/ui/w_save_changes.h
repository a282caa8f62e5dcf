// wSaveChanges: the save-changes question; yes and no both close it.
#pragma once
#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wSaveChanges : public Widget {
    SAURHUNT_COMPONENT(wSaveChanges)
public:
    engine::Handle<engine::Button> m_yesButton;
    engine::Handle<engine::Button> m_noButton;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tandril::Widget
