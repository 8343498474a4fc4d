#include <cmath>

#include "src/carcontrol/FeatureSteps.h"
#include "src/carcontrol/MotionPredicates.h"
#include "src/carcontrol/VelocityMath.h"

// Extra speed without boost while the driver accelerates the way the car
// moves, on the ground.
void applyBaseSpeed(LocalCarSnapshot& car, const SettingsMirror& settings) {
	const float m = loadRelaxed(settings.baseSpeedMultiplier);
	if (m == 1.0f) {
		return;
	}
	const ControllerInput& input = car.input();
	if (!throttleAlongMotion(input.Throttle, car.forwardSpeed())) {
		return;
	}
	// The game's own boost acts alone.
	if (input.HoldingBoost) {
		return;
	}
	if (!car.onGround()) {
		return;
	}
	const float t = std::fabs(input.Throttle);
	if (loadRelaxed(settings.infiniteBaseSpeedLimitEnabled)) {
		// As written, not simplified: m - (m - 1) is not always 1 in floats, and the velocities depend on it.
		const float f = (m - 1.0f) * t + (m - (m - 1.0f));
		car.setVelocity(scaledBy(car.velocity(), f));
		return;
	}
	const float s = lengthOf(car.velocity());
	const float g = fadingGain(s, static_cast<float>(loadRelaxed(settings.baseSpeedLimit)));
	// In this order: float products round differently grouped another way, and the velocities depend on it.
	const float f = ((m - 1.0f) * g) * t + 1.0f;
	car.setVelocity(scaledBy(car.velocity(), f));
}

// Harder braking while the throttle opposes the motion, on the ground.
void applyBrakingForce(LocalCarSnapshot& car, const SettingsMirror& settings) {
	const float b = loadRelaxed(settings.brakingForceMultiplier);
	if (b == 1.0f) {
		return;
	}
	const ControllerInput& input = car.input();
	if (!throttleAgainstMotion(input.Throttle, car.forwardSpeed())) {
		return;
	}
	if (!car.onGround()) {
		return;
	}
	const float t = std::fabs(input.Throttle);
	// As written, not simplified: b - (b - 1) is not always 1 in floats, and the velocities depend on it.
	const float f = (b - (b - 1.0f)) + t * (b - 1.0f);
	car.setVelocity(dividedBy(car.velocity(), f));
}
