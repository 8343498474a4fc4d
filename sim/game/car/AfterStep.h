#pragma once
#include "sim/game/GameState.h"

// A car's work after the engine's step, one concern each.
namespace sim::game::car {

// The game's extra velocity for a ball the car touched in the step, worked
// out from the two as the step found them and added to what the step gave;
// at most once per car in kBallTouchEveryTicks.
void giveBallTouch(CarState& car, const CarState& carBefore, BallState& ball, const BallState& ballBefore);
// Car a's front touched car b in the step: a bump (or a demolition) when a
// drove into b; velocities are the ones before the step. True when it was one.
bool bump(CarState& a, const Vec3& aVelocityBefore, CarState& b, const Vec3& bVelocityBefore, Vec3 contactPoint);
// Timers that run after every step (the bumps' and the ball touch's).
void advanceTimers(CarState& car, float dt);
// Supersonic from its speed, kept a while just under it.
void updateSupersonic(CarState& car, float dt);
// The top speed and spin.
void limit(CarState& car, const Rules& rules);

} // namespace sim::game::car
