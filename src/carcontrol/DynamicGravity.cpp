#include <cstdint>

#include "carcontrol/FeatureSteps.h"
#include "carcontrol/Int32Saturation.h"
#include "carcontrol/RuntimeState.h"
#include "settings/GameCommands.h"
#include "settings/SettingsMirror.h"

// Gravity grows by the multiplier for every tick off the ground, pulling a
// long flight back down, and drops to the base on landing.
void applyDynamicGravity(Brantel& plugin) {
	if (!loadRelaxed(gravityDynamicEnabled)) {
		return;
	}
	const std::int32_t before = loadRelaxed(airborneTicks);
	const std::int32_t after =
		localCar(plugin).IsOnGround() ? 0 : saturateToInt32(static_cast<std::int64_t>(before) + 1);
	storeRelaxed(airborneTicks, after);
	if (after == before) {
		return;
	}
	const std::int32_t value = saturateToInt32(
		static_cast<std::int64_t>(after) * loadRelaxed(dynamicGravityMultiplier) + 650);
	const std::int32_t sent =
		loadRelaxed(gravityInvertedEnabled) ? saturateToInt32(-static_cast<std::int64_t>(value)) : value;
	plugin.cvarManager->executeCommand(gravityCommand(sent), false);
}
