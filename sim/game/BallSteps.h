#pragma once
#include "GameState.h"

namespace sim::game {

// One tick of one ball: gravity, drag, rolling on a surface, bounces off the
// floor, walls and ceiling.
void stepBall(BallState& ball, const Rules& rules, float dt);

} // namespace sim::game
