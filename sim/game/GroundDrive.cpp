#include <cmath>

#include "sim/game/CarSteps.h"
#include "sim/game/Curves.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {
// Takes up to `amount` off the forward speed without carrying it past 0.
float towardsRest(float forwardSpeed, float amount) {
	if (forwardSpeed > 0.0f) {
		return -std::fmin(amount, forwardSpeed);
	}
	if (forwardSpeed < 0.0f) {
		return std::fmin(amount, -forwardSpeed);
	}
	return 0.0f;
}
} // namespace

void driveOnGround(CarState& car, float dt) {
	const CarControls& controls = car.controls;
	// On the ground the car is flat, so its heading is horizontal.
	const float yaw = car.yaw * kRadiansPerUnit;
	const Vec3 heading{std::cos(yaw), std::sin(yaw), 0.0f};
	const float forward = dot(car.velocity, heading);

	// Boosting holds the pedal down; the boost's own push is a step of its own.
	const float throttle = controls.boost ? 1.0f : controls.throttle;
	float change = 0.0f;
	if (std::fabs(throttle) < figures::kThrottleDeadZone) {
		change = towardsRest(forward, figures::kCoastingDeceleration * dt);
	} else if (throttle * forward < 0.0f) {
		change = towardsRest(forward, figures::kBrakingAcceleration * dt);
	} else {
		// Along the motion, or from rest in either direction; reversing uses
		// the same curve on the backwards speed.
		change = throttle * sampleCurve(figures::kThrottleCurve, std::fabs(forward)) * dt;
	}
	car.velocity += heading * change;
}

} // namespace sim::game
