/*
 * Paints the object's graphic by role, comparing the settings generation with the one last painted
 * so that unchanged frames cost one comparison.
 */
#include "game/ui/palette_colour.h"

#include "game/core/game_settings.h"
#include "game/ui/hud_palette.h"
#include "platform/core/load_context.h"
#include "platform/ui/graphic.h"

SAURHUNT_REFLECT(PaletteColour) {
    t.Field("role", &PaletteColour::role);
}

void PaletteColour::Awake() {
    // Checked before the first Paint, which looks the role up unchecked.
    HudPalette::Get().RequireRole(role, gameObject()->Path(), "role");
    if (!gameObject()->GetComponent<engine::Graphic>())
        throw engine::DataError(HudPalette::kFile, gameObject()->Path(), "role",
                                "no image or text to colour");
    Paint();
}

void PaletteColour::OnEnable() {
    if (painted_ != GameSettings::Generation()) Paint();
}

void PaletteColour::Update() {
    if (painted_ != GameSettings::Generation()) Paint();
}

// A changed `role` leaves the generation alone, so whoever changes it must call this.
void PaletteColour::Paint() {
    painted_ = GameSettings::Generation();
    if (engine::Graphic* g = gameObject()->GetComponent<engine::Graphic>())
        g->color = HudPalette::InForce(role);
}
