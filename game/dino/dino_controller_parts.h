// Helpers shared by the files of DinoController (not part of its interface).
#pragma once
#include "platform/core/world.h"
#include "platform/ui/image.h"

namespace dino_detail {
void Show(const engine::Handle<engine::GameObject>& object, bool on);
// Whether the object is switched on itself (its parents aside).
bool Shown(const engine::Handle<engine::GameObject>& object);
void SetFill(const engine::Handle<engine::Image>& image, float value);
}  // namespace dino_detail
