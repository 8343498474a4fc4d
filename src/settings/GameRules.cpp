/*
 * Pushes the plug-in's rules to the game: console commands for top speed, boost and gravity, and
 * calls on the local car for scale and angular speed. Each rule reads the settings mirror while
 * the plug-in is on, else the game's built-in values.
 */
#include "src/settings/GameRules.h"

#include "src/host/pluginsdk.h"
#include "src/settings/Int32Saturation.h"
#include "src/settings/RuleCommands.h"
#include "src/settings/SettingsMirror.h"

namespace {

// The game's own values, put back while the plug-in is off.
constexpr std::int32_t kBuiltInTopSpeed = 2300;
constexpr float kBuiltInBoost = 1.0f;
constexpr std::int32_t kBuiltInGravity = -650;
constexpr float kBuiltInAngularSpeed = 5.5f;

// Selector 0 differs from -1 only in the car-scale step, which checks kAllRules itself.
bool appliesTo(int selector, int rule) {
	return selector == kAllRules || selector == kAllRulesButCarScale || selector == rule;
}

} // namespace

std::int32_t signedGravity(std::int32_t magnitude, bool inverted) {
	// Widened before negating, so that the lowest int32 saturates to the highest instead of
	// overflowing; for example, 650 inverted gives -650.
	return inverted ? saturateToInt32(-static_cast<std::int64_t>(magnitude)) : magnitude;
}

void applyRules(int selector, const SettingsMirror& settings, CVarManagerWrapper& console, GameWrapper& game) {
	if (appliesTo(selector, kTopSpeedRule)) {
		const bool enabled = loadRelaxed(settings.pluginEnabled);
		console.executeCommand(topSpeedCommand(enabled && loadRelaxed(settings.infiniteSpeedEnabled),
								   enabled ? loadRelaxed(settings.maxSpeed) : kBuiltInTopSpeed),
			true);
	}
	if (appliesTo(selector, kBoostRule)) {
		console.executeCommand(
			boostCommand(loadRelaxed(settings.pluginEnabled) ? loadRelaxed(settings.boostAcceleration) : kBuiltInBoost),
			false);
	}
	// While dynamic gravity is on, the tick owns the game's gravity.
	if (appliesTo(selector, kGravityRule) && !loadRelaxed(settings.gravityDynamicEnabled)) {
		const std::int32_t value = loadRelaxed(settings.pluginEnabled)
			? signedGravity(loadRelaxed(settings.gravity), loadRelaxed(settings.gravityInvertedEnabled))
			: kBuiltInGravity;
		console.executeCommand(gravityCommand(value), false);
	}
	// Car scale is only set here, only under selector -1 and only while the plug-in is on.
	if (selector == kAllRules && loadRelaxed(settings.pluginEnabled)) {
		game.GetLocalCar().SetCarScale(loadRelaxed(settings.carScale));
	}
	if (appliesTo(selector, kAngularSpeedRule)) {
		game.GetLocalCar().SetMaxAngularSpeed2(
			loadRelaxed(settings.pluginEnabled) ? loadRelaxed(settings.maxAngularSpeed) : kBuiltInAngularSpeed);
	}
}
