#pragma once
#include "sim/game/engine/Engine.h"

namespace sim::game::arena {

// A stand-in for the standard arena while its mesh is built: the floor, the
// four walls at the arena's lines and the ceiling, as planes.
void addBoxArena(engine::Engine& engine);

} // namespace sim::game::arena
