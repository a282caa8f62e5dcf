// Test and benchmark programs run the game's classes as the game does: registered through
// the game's one list, before main() runs the first test.
#include "game/game_types.h"

namespace {
const bool registered = (RegisterGameTypes(), true);
}
