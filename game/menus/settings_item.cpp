/*
 * Exposes the two sprites and the image to the scene data.
 */
#include "game/menus/settings_item.h"

SAURHUNT_REFLECT(SettingsItem) {
    t.Field("normalSprite", &SettingsItem::normalSprite);
    t.Field("selectedSprite", &SettingsItem::selectedSprite);
    t.Field("buttonImage", &SettingsItem::buttonImage);
}
