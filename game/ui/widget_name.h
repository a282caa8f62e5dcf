// The kinds of pop-up widget the widget stack knows.
#pragma once
#include <cstdint>

#include "platform/core/reflect.h"

namespace Tandril::Widget {
// The numbers are explicit, and MainMenu, 0, is also the default id of Widget and WidgetData.
enum class WidgetName : int32_t {
    MainMenu = 0,
    Setting = 1,
    AudioSetting = 2,
    GameSetting = 3,
    SaveSetting = 4,
    MiniGame = 5,
};
}  // namespace Tandril::Widget

// Supplies the names that NameOf logs and sorts by; a kind left out would show as its number,
// MiniGame as "5".
SAURHUNT_ENUM(Tandril::Widget::WidgetName, {"MainMenu", Tandril::Widget::WidgetName::MainMenu},
              {"Setting", Tandril::Widget::WidgetName::Setting},
              {"AudioSetting", Tandril::Widget::WidgetName::AudioSetting},
              {"GameSetting", Tandril::Widget::WidgetName::GameSetting},
              {"SaveSetting", Tandril::Widget::WidgetName::SaveSetting},
              {"MiniGame", Tandril::Widget::WidgetName::MiniGame})
