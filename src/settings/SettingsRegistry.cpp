#include "settings/SettingsRegistry.h"

#include <array>
#include <string>
#include <vector>

#include "Brantel.h"
#include "balls/BallRemoval.h"
#include "carcontrol/RuntimeState.h"
#include "settings/GameRules.h"
#include "settings/SettingsMirror.h"

namespace {

// Stores the variable's new value in the mirror and schedules what the game
// needs. Handlers re-read the variable (the host passes the old text), and
// never compare with the previous value or check the range themselves.
using ChangeHandler = void (*)(Brantel& plugin, const CVarWrapper& variable);

struct Bound {
	bool present;
	float value;
};
constexpr Bound none{false, 0.0f};
constexpr Bound at(float value) {
	return {true, value};
}

struct SettingRow {
	const char* name;
	const char* defaultText;
	const char* description;
	Bound min;
	Bound max;
	ChangeHandler onChange;
};

// clang-format off
const std::array<SettingRow, 24> plainSettings{{
	{"brantel_plugin_enabled", "0", "Enable the plugin", at(0), at(1),
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(pluginEnabled, v.getBoolValue());
			p.gameWrapper->Execute([&p](GameWrapper*) { runEnableFollowUp(p); });
		}},
	{"brantel_max_speed", "2300", "Max speed", at(1), none,
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(maxSpeed, v.getIntValue());
			scheduleGameRules(p, kTopSpeedRule);
		}},
	{"brantel_infinite_speed_enabled", "0", "Infinite speed", at(0), at(1),
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(infiniteSpeedEnabled, v.getBoolValue());
			scheduleGameRules(p, kTopSpeedRule);
		}},
	{"brantel_boost_acceleration", "1.000000", "Boost modifier", at(0.1f), none,
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(boostAcceleration, v.getFloatValue());
			scheduleGameRules(p, kBoostRule);
		}},
	{"brantel_gravity", "650", "Car gravity to stick on the ground", at(1), none,
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(gravity, v.getIntValue());
			scheduleGameRules(p, kGravityRule);
		}},
	{"brantel_gravity_inverted_enabled", "1", "Invert the gravity", at(0), at(1),
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(gravityInvertedEnabled, v.getBoolValue());
			scheduleGameRules(p, kGravityRule);
		}},
	{"brantel_gravity_dynamic_enabled", "0", "Dynamic gravity", at(0), at(1),
		[](Brantel& p, const CVarWrapper& v) { toggleDynamicGravity(p, v); }},
	{"brantel_dynamic_gravity_multiplier", "1", "Dynamic gravity multiplier", at(1), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(dynamicGravityMultiplier, v.getIntValue()); }},
	{"brantel_torque_addition", "0", "Car extra torque", at(0), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(torqueAddition, v.getIntValue()); }},
	{"brantel_torque_progression_limit", "2300", "Torque progression limit", at(1), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(torqueProgressionLimit, v.getIntValue()); }},
	{"brantel_max_angular_speed", "5.500000", "Max angular speed", at(0.1f), none,
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(maxAngularSpeed, v.getFloatValue());
			scheduleGameRules(p, kAngularSpeedRule);
		}},
	{"brantel_base_speed_multiplier", "1.000000", "Base speed multiplier", at(0.1f), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(baseSpeedMultiplier, v.getFloatValue()); }},
	{"brantel_base_speed_limit", "1800", "Base speed limit", at(1), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(baseSpeedLimit, v.getIntValue()); }},
	{"brantel_infinite_base_speed_limit_enabled", "0", "Infinite base speed limit", at(0), at(1),
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(infiniteBaseSpeedLimitEnabled, v.getBoolValue()); }},
	{"brantel_braking_force_multiplier", "1.000000", "Braking force multiplier", at(1), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(brakingForceMultiplier, v.getFloatValue()); }},
	{"brantel_car_scale", "1.000000", "Car scale", at(0.001f), none,
		[](Brantel& p, const CVarWrapper& v) {
			storeRelaxed(carScale, v.getFloatValue());
			p.gameWrapper->Execute([&p](GameWrapper*) { runCarScaleFollowUp(p); });
		}},
	{"brantel_auto_acceleration", "0", "Auto acceleration", at(0), none,
		[](Brantel&, const CVarWrapper& v) {
			const int target = v.getIntValue();
			storeRelaxed(autoAcceleration, target);
			// A target of 0 switches the cruise mode off, also mid-toggle.
			if (target == 0) {
				storeRelaxed(autoAccelerationState, static_cast<int>(AutoAccelerationOff));
			}
		}},
	{"brantel_auto_acceleration_fly_mode_enabled", "0", "Fly mode for auto acceleration", at(0), at(1),
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(autoAccelerationFlyModeEnabled, v.getBoolValue()); }},
	{"brantel_auto_acceleration_keyboard_mouse_enabled", "0",
		"Changes the inputs of the auto acceleration to use with keyboard and mouse", at(0), at(1),
		[](Brantel&, const CVarWrapper& v) {
			storeRelaxed(autoAccelerationKeyboardMouseEnabled, v.getBoolValue());
		}},
	{"brantel_auto_acceleration_addition_subtraction", "0", "Auto acceleration addition and subtraction", at(0), none,
		[](Brantel&, const CVarWrapper& v) {
			storeRelaxed(autoAccelerationAdditionSubtraction, v.getIntValue());
		}},
	{"brantel_speedgui_enable", "0", "Activate the speedometer GUI", at(0), at(1),
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(speedGuiEnable, v.getBoolValue()); }},
	{"brantel_speedgui_horizontal", "0", "Speedometer GUI horizontal position", at(0), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(speedGuiHorizontal, v.getIntValue()); }},
	{"brantel_speedgui_vertical", "0", "Speedometer GUI vertical position", at(0), none,
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(speedGuiVertical, v.getIntValue()); }},
	{"brantel_speedgui_scale", "1.000000", "Speedometer GUI scale", at(0.2f), at(5),
		[](Brantel&, const CVarWrapper& v) { storeRelaxed(speedGuiScale, v.getFloatValue()); }},
}};
// clang-format on

constexpr bool kSearchable = true;
constexpr bool kSaveToConfig = true;

CVarWrapper registerSetting(Brantel& plugin, const std::string& name, const std::string& defaultText,
	const std::string& description, bool searchable, Bound min, Bound max) {
	return plugin.cvarManager->registerCvar(name, defaultText, description, searchable, min.present, min.value,
		max.present, max.value, kSaveToConfig);
}

} // namespace

void registerPlainSettings(Brantel& plugin) {
	for (const SettingRow& row : plainSettings) {
		CVarWrapper variable =
			registerSetting(plugin, row.name, row.defaultText, row.description, !kSearchable, row.min, row.max);
		variable.addOnValueChanged([&plugin, handler = row.onChange](std::string, CVarWrapper changed) {
			handler(plugin, changed);
		});
	}
}

void registerGearSettings(Brantel& plugin) {
	for (std::size_t gear = 0; gear < manualTransmissionGears.size(); ++gear) {
		const std::string number = std::to_string(gear);
		CVarWrapper variable = registerSetting(plugin, "brantel_manual_transmission_" + number, "0",
			"Manual transmission gear " + number, !kSearchable, at(0), none);
		variable.addOnValueChanged([gear](std::string, CVarWrapper changed) {
			storeRelaxed(manualTransmissionGears[gear], changed.getIntValue());
			// A changed gear table may no longer reach the gear the car is in.
			storeRelaxed(currentGear, 1);
		});
	}
}

void registerKeySettings(Brantel& plugin) {
	// The names are taken first: a handler run by notify adds an entry when
	// the variable already holds another key's name (a plug-in loaded again
	// in the same process), and that entry has no setting of its own.
	std::vector<std::string> keyNames;
	for (const auto& entry : plugin.keyBindings) {
		keyNames.push_back(entry.first);
	}
	for (const std::string& keyName : keyNames) {
		CVarWrapper variable = registerSetting(plugin, keyName, keyName, "", kSearchable, none, none);
		variable.addOnValueChanged(
			[&plugin](std::string, CVarWrapper changed) { plugin.onKeySettingChanged(changed); });
		plugin.cvarManager->getCvar(keyName).notify();
	}
}

void registerBallSetting(Brantel& plugin) {
	CVarWrapper variable = registerSetting(
		plugin, "brantel_destroy_balls_always", "0", "Destroy always the balls", !kSearchable, at(0), at(1));
	variable.addOnValueChanged([&plugin](std::string, CVarWrapper changed) {
		storeRelaxed(destroyBallsAlways, changed.getBoolValue());
		plugin.gameWrapper->Execute([&plugin](GameWrapper*) { ballRemovalCheck(plugin); });
	});
}
