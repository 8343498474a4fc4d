#include <cmath>

#include "sim/game/CarSteps.h"
#include "sim/game/Curves.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {
// Share of the gap closed in one tick by a pull at `rate` (1/s).
float gripShare(float rate, float dt) {
	return 1.0f - std::exp(-rate * dt);
}

Vec3 turnedAboutZ(Vec3 v, float angle) {
	const float c = std::cos(angle), s = std::sin(angle);
	return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

void steerOnGround(CarState& car, float dt) {
	const CarControls& controls = car.controls;
	const float yaw = car.yaw * kRadiansPerUnit;
	const Vec3 heading{std::cos(yaw), std::sin(yaw), 0.0f};
	const float forward = dot(car.velocity, heading);

	// Curvature times speed is the yaw rate of a car following its wheels;
	// backwards, the same steer turns the other way, as with a real car.
	const float curvature = sampleCurve(figures::kTurnCurvature, std::fabs(forward));
	const float steeredRate = controls.steer * curvature * forward;
	// The tyres pull the yaw rate towards the steered one; a torque added from
	// outside has already pushed it and keeps doing so while it is held.
	car.angularVelocity.x = 0.0f;
	car.angularVelocity.y = 0.0f;
	car.angularVelocity.z += (steeredRate - car.angularVelocity.z) * gripShare(figures::kGroundYawGrip, dt);
	limitAngularSpeed(car);

	const float turn = car.angularVelocity.z * dt;
	car.yaw = wrapUnits(car.yaw + turn * kUnitsPerRadian);

	// Gripping tyres carry the velocity round with the car; whatever still
	// points sideways (after a landing, or a slide) is scrubbed off.
	const bool sliding = controls.handbrake;
	if (!sliding) {
		car.velocity = turnedAboutZ(car.velocity, turn);
	}
	const float newYaw = car.yaw * kRadiansPerUnit;
	const Vec3 left{-std::sin(newYaw), std::cos(newYaw), 0.0f};
	const float sideways = dot(car.velocity, left);
	const float grip = sliding ? figures::kHandbrakeSideGrip : figures::kGroundSideGrip;
	car.velocity -= left * (sideways * gripShare(grip, dt));
}

} // namespace sim::game
