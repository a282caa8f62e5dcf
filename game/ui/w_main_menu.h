// wMainMenu: the widget stack's main menu: settings and the mini game.
#pragma once
#include <string>

#include "game/ui/widget.h"
#include "platform/ui/button.h"

namespace Tandril::Widget {

class wMainMenu : public Widget {
    SAURHUNT_COMPONENT(wMainMenu)
public:
    engine::Handle<engine::Button> m_settingButton;
    engine::Handle<engine::Button> m_miniGameButton;
    // The last lucky number, shown by the mini game.
    std::string m_text;

    void Awake() override;
    void OnDestroy() override;

    // 1 .. 98.
    static int GetRandomGeneratedNumber();
};

}  // namespace Tandril::Widget
