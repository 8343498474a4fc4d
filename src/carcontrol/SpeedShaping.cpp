#include <cmath>

#include "carcontrol/FeatureSteps.h"
#include "carcontrol/MotionPredicates.h"
#include "carcontrol/VelocityMath.h"
#include "settings/SettingsMirror.h"

// Extra speed without boost while the driver accelerates the way the car
// moves, on the ground.
void applyBaseSpeed(Brantel& plugin) {
	const float m = loadRelaxed(baseSpeedMultiplier);
	if (m == 1.0f) {
		return;
	}
	const ControllerInput input = localCar(plugin).GetInput();
	if (!throttleAlongMotion(input.Throttle, localCar(plugin).GetForwardSpeed())) {
		return;
	}
	// The game's own boost acts alone.
	if (input.HoldingBoost) {
		return;
	}
	if (!localCar(plugin).IsOnGround()) {
		return;
	}
	const float t = std::fabs(input.Throttle);
	if (loadRelaxed(infiniteBaseSpeedLimitEnabled)) {
		const float f = (m - 1.0f) * t + (m - (m - 1.0f));
		const Vector velocity = localCar(plugin).GetVelocity();
		localCar(plugin).SetVelocity(scaledBy(velocity, f));
		return;
	}
	const float s = lengthOf(localCar(plugin).GetVelocity());
	const float g = fadingGain(s, static_cast<float>(loadRelaxed(baseSpeedLimit)));
	const float f = ((m - 1.0f) * g) * t + 1.0f;
	const Vector velocity = localCar(plugin).GetVelocity();
	localCar(plugin).SetVelocity(scaledBy(velocity, f));
}

// Harder braking while the throttle opposes the motion, on the ground.
void applyBrakingForce(Brantel& plugin) {
	const float b = loadRelaxed(brakingForceMultiplier);
	if (b == 1.0f) {
		return;
	}
	const ControllerInput input = localCar(plugin).GetInput();
	if (!throttleAgainstMotion(input.Throttle, localCar(plugin).GetForwardSpeed())) {
		return;
	}
	if (!localCar(plugin).IsOnGround()) {
		return;
	}
	const float t = std::fabs(input.Throttle);
	const float f = (b - (b - 1.0f)) + t * (b - 1.0f);
	const Vector velocity = localCar(plugin).GetVelocity();
	localCar(plugin).SetVelocity(dividedBy(velocity, f));
}
