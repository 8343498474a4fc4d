#pragma once
#include "sim/game/GameState.h"

// The update steps of one car for one tick, one concern each, in the order
// Arena::stepCar runs them. Every step reads the car as the steps before it
// left it. dt is the tick's length in seconds.
namespace sim::game {

// Torque added from outside (AddTorque) since the last tick, through the
// body's inertia; clears it.
void applyAddedTorque(CarState& car, float dt);
// The car is on the ground only while its wheels touch the floor: a car lifted
// off it (by a script, or gravity pointing up) is in the air.
void updateGroundContact(CarState& car, const Rules& rules);
// Take-off on a jump press, and the extra push while it is held.
void applyJump(CarState& car, float dt);
// Steering turns the car and, through the tyres, its velocity.
void steerOnGround(CarState& car, float dt);
// Throttle, braking and coasting along the car's heading.
void driveOnGround(CarState& car, float dt);
// Pitch, yaw and roll input spin the car in the air, and the car turns.
void controlInAir(CarState& car, float dt);
void applyBoost(CarState& car, const Rules& rules, float dt);
void applyGravity(CarState& car, const Rules& rules, float dt);
void limitSpeed(CarState& car, const Rules& rules);
void limitAngularSpeed(CarState& car);
void moveCar(CarState& car, float dt);
// Walls, ceiling and floor; touching down on the floor lands the car.
void keepCarInArena(CarState& car);

// How high the car's centre rests over the floor at its scale.
float restHeight(const CarState& car);
// The driver's input with every axis brought into -1 … 1 (NaN counts as 0).
CarControls sanitizedControls(const CarControls& controls);

} // namespace sim::game
