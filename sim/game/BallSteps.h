#pragma once
#include "sim/game/GameState.h"

namespace sim::game {

// One tick of one ball: gravity, drag, rolling on a surface, bounces off the
// floor, walls and ceiling; through a goal's opening it flies on into the
// goal, between its posts and under its crossbar.
void stepBall(BallState& ball, const Rules& rules, float dt);

// The ball against one car's hitbox: pushed out of it and, when the two
// come together, bounced off it with the game's extra impulse. The car keeps
// its motion. Returns true when they touched.
bool bounceOffCar(BallState& ball, const CarState& car);

// The team whose goal the ball has wholly passed into counts the goal for
// the other: 1 for a ball past the line at -y, 0 past +y, -1 for none.
int scoringTeam(const BallState& ball);

} // namespace sim::game
