#include <cstdint>

#include "carcontrol/FeatureSteps.h"
#include "carcontrol/Int32Saturation.h"
#include "carcontrol/RuntimeState.h"
#include "carcontrol/VelocityMath.h"
#include "settings/SettingsMirror.h"

// A yaw torque on the ground that grows with speed up to the progression
// limit, so that fast cars still take tight turns.
void applyTurningTorque(Brantel& plugin) {
	const std::int32_t addition = loadRelaxed(torqueAddition);
	if (addition == 0) {
		return;
	}
	if (!localCar(plugin).IsOnGround()) {
		return;
	}
	const std::int32_t limit = loadRelaxed(torqueProgressionLimit);
	const std::int32_t roundedSpeed = roundToInt32(lengthOf(localCar(plugin).GetVelocity()));
	const std::int32_t progression = roundedSpeed > limit ? limit : roundedSpeed;

	const ControllerInput input = localCar(plugin).GetInput();
	// Reversing or braking turns the other way round, so the torque follows.
	const std::int64_t sign = input.Throttle >= 0.0f ? 1 : -1;
	float k = static_cast<float>(saturateToInt32(sign * addition));
	k = k * input.Yaw;
	turningTorque.Z = (static_cast<float>(progression) / static_cast<float>(limit)) * k;
	localCar(plugin).AddTorque(turningTorque, 0);
}
