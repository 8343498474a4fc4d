#include <cstdint>

#include "src/carcontrol/FeatureSteps.h"
#include "src/carcontrol/VelocityMath.h"
#include "src/settings/Int32Saturation.h"

// A yaw torque on the ground that grows with speed up to the progression
// limit, so that fast cars still take tight turns.
void applyTurningTorque(LocalCarSnapshot& car, const SettingsMirror& settings, CarControlState& state) {
	const std::int32_t addition = loadRelaxed(settings.torqueAddition);
	if (addition == 0) {
		return;
	}
	if (!car.onGround()) {
		return;
	}
	const std::int32_t limit = loadRelaxed(settings.torqueProgressionLimit);
	const std::int32_t roundedSpeed = roundToInt32(lengthOf(car.velocity()));
	const std::int32_t progression = roundedSpeed > limit ? limit : roundedSpeed;

	const ControllerInput& input = car.input();
	// Reversing or braking turns the other way round, so the torque follows.
	const std::int64_t sign = input.Throttle >= 0.0f ? 1 : -1;
	float k = static_cast<float>(saturateToInt32(sign * addition));
	k = k * input.Yaw;
	state.turningTorque.Z = (static_cast<float>(progression) / static_cast<float>(limit)) * k;
	car.addTorque(state.turningTorque);
}
