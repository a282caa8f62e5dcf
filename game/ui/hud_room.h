// Room on the HUD for the pieces code places each frame (the prey's arrow, the sound cue
// markers): which of the HUD's bars, buttons and panels show where, and how much of them a
// box would cover.
#pragma once
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace hud_room {

// The rectangles of the children of `roots` that have a rectangle of their own (the bars,
// the buttons, the clock...) and show, in canvas units from the lower left of `frame`
// (pixels) at `scale` pixels a unit. Stretched children are layers over the whole HUD, and
// pieces placed by code move as the one asking does: both are left out.
std::vector<engine::Rect> PiecesShowing(const std::vector<engine::Handle<engine::GameObject>>& roots,
                                        const engine::Rect& frame, float scale);

// The area `box` shares with `other`, and with all of `taken` together.
float OverlapArea(const engine::Rect& box, const engine::Rect& other);
float Covered(const engine::Rect& box, const std::vector<engine::Rect>& taken);

}  // namespace hud_room
