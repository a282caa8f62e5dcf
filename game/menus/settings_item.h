// SettingsItem: what a settings entry shows when normal and when selected, for the scene to
// swap; it has no behaviour of its own.
#pragma once
#include <memory>

#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

class SettingsItem : public engine::Component {
    SAURHUNT_COMPONENT(SettingsItem)
public:
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> selectedSprite;
    engine::Handle<engine::Image> buttonImage;
};
