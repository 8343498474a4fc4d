/*
 * The per-tick steps of one car, each changing its state in place (outside torque, boost, gravity,
 * speed caps, movement), plus helpers for its rest height and for bringing the driver's input into
 * range.
 */
#include <cmath>

#include "sim/game/CarSteps.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game {

void applyAddedTorque(CarState& car, float dt) {
	// Example: a torque of 800 over a 1/120 s tick adds 800 × (1/120) / 80 ≈ 0.083 rad/s.
	car.angularVelocity += car.pendingTorque * (dt / figures::kBodyInertia);
	// Cleared so each added torque acts for one tick only.
	car.pendingTorque = {};
}

void applyBoost(CarState& car, const Rules& rules, float dt) {
	if (!car.controls.boost) {
		return;
	}
	// The push follows the nose as the car's current angles point it, with no check of ground
	// contact.
	const Vec3 nose = axesOf(Orientation{car.pitch, car.yaw, car.roll}).forward;
	car.velocity += nose * (figures::kBoostAcceleration * rules.boostModifier * dt);
}

void applyGravity(CarState& car, const Rules& rules, float dt) {
	// The floor carries a car pulled down onto it; gravity pointing up lifts
	// it off.
	if (car.onGround && rules.gravity <= 0.0f) {
		return;
	}
	car.velocity.z += rules.gravity * dt;
}

void limitSpeed(CarState& car, const Rules& rules) {
	// An infinite top speed leaves every finite speed alone.
	car.velocity = limitLength(car.velocity, rules.maxSpeed);
}

void limitAngularSpeed(CarState& car) {
	car.angularVelocity = limitLength(car.angularVelocity, car.maxAngularSpeed);
}

void moveCar(CarState& car, float dt) {
	car.location += car.velocity * dt;
}

float restHeight(const CarState& car) {
	// The absolute value gives a negative scale the same height as its positive one.
	return figures::kCarRestHeight * std::fabs(car.scale);
}

CarControls sanitizedControls(const CarControls& controls) {
	auto axis = [](float value) { return std::isnan(value) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, value)); };
	// Fields other than the five axes are copied unchanged.
	CarControls clean = controls;
	clean.throttle = axis(controls.throttle);
	clean.steer = axis(controls.steer);
	clean.pitch = axis(controls.pitch);
	clean.yaw = axis(controls.yaw);
	clean.roll = axis(controls.roll);
	return clean;
}

} // namespace sim::game
