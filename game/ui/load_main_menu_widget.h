// LoadMainMenuWidget: pushes the widget stack's main menu when its scene starts.
#pragma once
#include "platform/core/world.h"

namespace Tandril::Widget {

class LoadMainMenuWidget : public engine::Component {
    SAURHUNT_COMPONENT(LoadMainMenuWidget)
public:
    void Start() override;
};

}  // namespace Tandril::Widget
