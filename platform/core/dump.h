// The dump of a live world as JSON: the frame, time, scenes, every object with its
// transform and components' reflected fields, the class-wide signals, and what each system
// adds. The runner adds the saved progress.
#pragma once
#include "platform/core/reflect.h"

namespace engine {
class World;

Json DumpWorld(const World& world);
// One object's entry as the dump writes it.
Json DumpObject(const GameObject& object);

}  // namespace engine
