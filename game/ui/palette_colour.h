// PaletteColour: gives the image or text on its object the colour of its role in the palette
// in force (HudPalette, the "palette" setting): when it wakes, when it is enabled, and on the
// frame after the setting changes, so a pick on the settings screen shows at once.
#pragma once
#include <string>

#include "platform/core/world.h"

class PaletteColour : public engine::Component {
    SAURHUNT_COMPONENT(PaletteColour)
public:
    std::string role;  // a role of ui/palettes.json, e.g. "healthFill"

    // A role the table lacks, or no image or text to colour, is a DataError naming the object.
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Colours the graphic now (also after another component changed `role`).
    void Paint();

private:
    unsigned painted_ = 0;  // GameSettings::Generation() when last painted; 0: never
};
