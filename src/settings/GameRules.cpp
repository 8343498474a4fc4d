#include "settings/GameRules.h"

#include <cstdint>

#include "Brantel.h"
#include "carcontrol/Int32Saturation.h"
#include "settings/GameCommands.h"
#include "settings/SettingsMirror.h"

namespace {

// The game's own values, put back while the plug-in is off.
constexpr std::int32_t kBuiltInTopSpeed = 2300;
constexpr float kBuiltInBoost = 1.0f;
constexpr std::int32_t kBuiltInGravity = -650;
constexpr float kBuiltInAngularSpeed = 5.5f;
constexpr float kBuiltInCarScale = 1.0f;
// Dynamic gravity always starts from this magnitude, not from the setting.
constexpr std::int32_t kDynamicGravityBase = 650;

bool appliesTo(int selector, int rule) {
	return selector == kAllRules || selector == kAllRulesButCarScale || selector == rule;
}

std::int32_t signedGravity(std::int32_t magnitude, bool inverted) {
	return inverted ? saturateToInt32(-static_cast<std::int64_t>(magnitude)) : magnitude;
}

} // namespace

void Brantel::applyGameRules(int selector) {
	if (!localCarUsable()) {
		return;
	}
	if (appliesTo(selector, kTopSpeedRule)) {
		const bool enabled = loadRelaxed(pluginEnabled);
		cvarManager->executeCommand(topSpeedCommand(enabled && loadRelaxed(infiniteSpeedEnabled),
										enabled ? loadRelaxed(maxSpeed) : kBuiltInTopSpeed),
			true);
	}
	if (appliesTo(selector, kBoostRule)) {
		cvarManager->executeCommand(
			boostCommand(loadRelaxed(pluginEnabled) ? loadRelaxed(boostAcceleration) : kBuiltInBoost), false);
	}
	// While dynamic gravity is on, the tick owns the game's gravity.
	if (appliesTo(selector, kGravityRule) && !loadRelaxed(gravityDynamicEnabled)) {
		const std::int32_t value = loadRelaxed(pluginEnabled)
			? signedGravity(loadRelaxed(gravity), loadRelaxed(gravityInvertedEnabled))
			: kBuiltInGravity;
		cvarManager->executeCommand(gravityCommand(value), false);
	}
	if (selector == kAllRules && loadRelaxed(pluginEnabled)) {
		gameWrapper->GetLocalCar().SetCarScale(loadRelaxed(carScale));
	}
	if (appliesTo(selector, kAngularSpeedRule)) {
		gameWrapper->GetLocalCar().SetMaxAngularSpeed2(
			loadRelaxed(pluginEnabled) ? loadRelaxed(maxAngularSpeed) : kBuiltInAngularSpeed);
	}
}

void scheduleGameRules(Brantel& plugin, int selector) {
	plugin.gameWrapper->Execute([&plugin, selector](GameWrapper*) { plugin.applyGameRules(selector); });
}

void runEnableFollowUp(Brantel& plugin) {
	plugin.applyGameRules(kAllRulesButCarScale);
	// Both ways: switched on, the configured scale comes with the next
	// player-data event, which the respawn raises.
	if (loadRelaxed(carScale) != kBuiltInCarScale && plugin.localCarUsable()) {
		plugin.gameWrapper->GetLocalCar().RespawnInPlace();
		plugin.gameWrapper->GetLocalCar().SetCarScale(kBuiltInCarScale);
	}
}

void runCarScaleFollowUp(Brantel& plugin) {
	if (loadRelaxed(pluginEnabled) && plugin.localCarUsable()) {
		plugin.gameWrapper->GetLocalCar().RespawnInPlace();
	}
}

void toggleDynamicGravity(Brantel& plugin, const CVarWrapper& variable) {
	const bool enabled = variable.getBoolValue();
	storeRelaxed(gravityDynamicEnabled, enabled);
	if (enabled) {
		plugin.cvarManager->executeCommand(
			gravityCommand(signedGravity(kDynamicGravityBase, loadRelaxed(gravityInvertedEnabled))), false);
	} else {
		scheduleGameRules(plugin, kGravityRule);
	}
}

void onPlayerData(Brantel& plugin) {
	scheduleGameRules(plugin, kAllRules);
}
