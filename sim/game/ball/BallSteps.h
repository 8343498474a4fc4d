#pragma once
#include "sim/game/engine/Engine.h"

// A ball's work in a tick, in the order the tick runs it.
namespace sim::game::ball {

// Drag, before the step.
void beforeStep(BallState& ball);
// The state into the ball's body, and back after the step.
void load(const BallState& ball, btRigidBody& body);
void read(BallState& ball, const btRigidBody& body);
// Gravity for the step, unless the ball is perfectly still (no velocity, no
// spin): then it stays where it is until something touches it or it is
// given a velocity.
void fallOrSleep(const BallState& ball, btRigidBody& body, const btVector3& gravity);
// The top speed and spin, after the step.
void limit(BallState& ball);

} // namespace sim::game::ball
