#pragma once
#include <array>

#include "sim/game/Figures.h"
#include "sim/game/GameState.h"
#include "sim/game/Orientation.h"

namespace sim::game::car {

// One wheel's ray at this tick.
struct WheelContact {
	bool front = false;
	bool touching = false;
	Vec3 offset; // from the centre of mass to the contact point, uu
	Vec3 normal; // the surface's, away from it
	float suspensionLength = 0.0f; // connection point to wheel centre, uu
	float restLength = 0.0f; // uu, at the car's scale
	float axleScale = 0.0f;
};

// A car's work before the step, on its state, with what it knows of itself
// and of the arena under its wheels this tick. Velocities change through
// push(), as impulses per unit of mass.
struct CarTick {
	// The tick of car under rules: its body, size, axes, inertia and
	// forward speed as it comes into the tick; no wheel touching yet.
	CarTick(CarState& car, const Rules& rules);

	CarState& car;
	const Rules& rules;
	const figures::Body& body;
	float dt = figures::kTickSeconds;
	float scale = 1.0f;
	CarAxes axes;
	Vec3 inertia; // per unit of mass about forward, left and up, uu²
	std::array<WheelContact, 4> wheels{};
	int touching = 0;
	Vec3 surfaceNormal; // the touching wheels' mean normal
	float forwardSpeed = 0.0f; // along the nose, as the tick started
	float throttle = 0.0f; // the pedal, full while boosting on the ground
	bool jumpPressed = false; // down this tick and not the one before
	bool boosting = false;
};

// The car's scale, as the figures use it (never below a small size).
float sizeOf(const CarState& car);
// The body's figures for the car.
const figures::Body& bodyOf(const CarState& car);
// The inertia box's inertia per unit of mass, uu², at the car's size.
Vec3 inertiaOf(const CarState& car);

// The angular velocity that an angular impulse (per unit of mass, world
// axes) adds, through the car's inertia.
Vec3 spinFrom(const CarTick& tick, Vec3 angularImpulse);
// A velocity change dv of the point at offset from the centre of mass: the
// car's velocity and spin change as an impulse there would change them.
void push(CarTick& tick, Vec3 offset, Vec3 dv);
// How much the point at offset speeds up along dir for a unit impulse along
// dir (per unit of mass): 1 plus what the spin adds.
float responseAlong(const CarTick& tick, Vec3 offset, Vec3 dir);

// The steps, in the order a tick runs them (sim/game/README.md has the model).
void updateGroundMemory(CarTick& tick);
void updateHandbrake(CarTick& tick);
void decideBoost(CarTick& tick);
void applySuspension(CarTick& tick);
void applyTyres(CarTick& tick);
void applyStickyForce(CarTick& tick);
void applyAutoRoll(CarTick& tick);
void applyJumps(CarTick& tick);
void applyDodge(CarTick& tick);
void applyAirControl(CarTick& tick);
void applyAirThrottle(CarTick& tick);
void applyBoost(CarTick& tick);

// The driver's input with every axis brought into -1 … 1 (NaN counts as 0).
CarControls sanitizedControls(const CarControls& controls);

} // namespace sim::game::car
