#include <cstdint>

#include "src/carcontrol/FeatureSteps.h"
#include "src/host/wrappers/CVarManagerWrapper.h"
#include "src/settings/GameRules.h"
#include "src/settings/Int32Saturation.h"
#include "src/settings/RuleCommands.h"

// Gravity grows by the multiplier for every tick off the ground, pulling a
// long flight back down, and drops to the base on landing.
void applyDynamicGravity(
	LocalCarSnapshot& car, const SettingsMirror& settings, CarControlState& state, CVarManagerWrapper& console) {
	if (!loadRelaxed(settings.gravityDynamicEnabled)) {
		return;
	}
	const std::int32_t before = loadRelaxed(state.airborneTicks);
	const std::int32_t after = car.onGround() ? 0 : saturateToInt32(static_cast<std::int64_t>(before) + 1);
	storeRelaxed(state.airborneTicks, after);
	if (after == before) {
		return;
	}
	const std::int32_t value = saturateToInt32(
		static_cast<std::int64_t>(after) * loadRelaxed(settings.dynamicGravityMultiplier) + kDynamicGravityBase);
	writeGravityCommand(state.gravityCommand,
		signedGravity(value, loadRelaxed(settings.gravityInvertedEnabled)));
	console.executeCommand(state.gravityCommand, false);
}
