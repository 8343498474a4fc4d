#pragma once
#include <array>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "src/settings/SettingsMirror.h"

// Every setting of the plug-in, in one table: what is registered with the
// host, where its change handler stores the value, what the game needs after
// a change, and how the settings page shows it. Registration runs in table
// order, and the page draws each section's rows in the same order, closing
// the section with the rows' help texts, again in that order. Adding a
// setting is adding a row here; the page's own rows (src/ui/PageLayout.h)
// find their places by the names of the settings they stand before.

enum class SettingType : std::uint8_t { Bool, Int, Float, Text };

// What a change needs beyond the mirror.
enum class FollowUp : std::uint8_t {
	None,
	TopSpeedRule,
	BoostRule,
	GravityRule,
	AngularSpeedRule,
	Enable,         // the rules, then the car back to its normal size
	CarScale,       // respawn so that the next player data applies the scale
	DynamicGravity, // the toggle sends or gives back the game's gravity
	CruiseTarget,   // a target of 0 switches the cruise mode off
	GearTable,      // the transmission goes back to first gear
	KeyBinding,     // the value names a key to resolve
	BallRemoval,
};

// The page's sections in drawing order; Top is the part above the first.
enum class PageSection : std::uint8_t { Top, Basic, Advanced, Misc };
enum class PageWidget : std::uint8_t { None, Checkbox, Drag, ResetDrag, GearSlider };
// The value tooltip of a drag field: the value in decimal, as km/h, or with
// a fixed number of decimals.
enum class ValueForm : std::uint8_t { Integer, Speed, Decimal };

struct Bound {
	bool present = false;
	float value = 0.0f;
};

inline constexpr int kNoIntLimit = INT_MAX;
inline constexpr double kNoFloatLimit = FLT_MAX;

struct PageEntry {
	PageWidget widget = PageWidget::None;
	PageSection section = PageSection::Top;
	// The widget's label; for a key setting, the key's short label.
	const char* label = "";
	// A checkbox's tooltip, or the prefix of a drag field's value tooltip.
	const char* tooltip = "";
	ValueForm form = ValueForm::Integer;
	int decimals = 0;
	// The id pushed around the row's "Reset" button; each is the page's own
	// (the page's layout checks), and page scripts name the buttons by it.
	int resetId = 0;
	double resetValue = 0.0;
	float dragSpeed = 0.0f;
	double dragMin = 0.0;
	double dragMax = 0.0;
	const char* format = "%d";
	bool sameLine = false;
	bool spacingAfter = false;
	// Shown in the section's help block, in the order of the rows.
	const char* help = nullptr;
	// The setting whose row this one is drawn just before, when that is not
	// its place in table order.
	const char* drawnBefore = nullptr;

	constexpr PageEntry withHelp(const char* text) const {
		PageEntry entry = *this;
		entry.help = text;
		return entry;
	}
};

struct Setting {
	const char* name;
	SettingType type;
	const char* defaultText;
	const char* description;
	Bound min;
	Bound max;
	bool searchable;
	// The mirror variable of the row's type (none for a key setting).
	std::atomic<bool> SettingsMirror::*boolField = nullptr;
	std::atomic<int> SettingsMirror::*intField = nullptr;
	std::atomic<float> SettingsMirror::*floatField = nullptr;
	// A gear setting's number, stored in manualTransmissionGears; else -1.
	int gear = -1;
	FollowUp followUp = FollowUp::None;
	PageEntry page = {};
};

namespace settings_table {

constexpr Bound none{};
constexpr Bound at(float value) {
	return {true, value};
}

constexpr Setting flag(const char* name, const char* defaultText, const char* description,
	std::atomic<bool> SettingsMirror::*field, FollowUp followUp, PageEntry page) {
	return {name, SettingType::Bool, defaultText, description, at(0), at(1), false, field, nullptr, nullptr, -1,
		followUp, page};
}

constexpr Setting integer(const char* name, const char* defaultText, const char* description, Bound min, Bound max,
	std::atomic<int> SettingsMirror::*field, FollowUp followUp, PageEntry page) {
	return {name, SettingType::Int, defaultText, description, min, max, false, nullptr, field, nullptr, -1, followUp,
		page};
}

constexpr Setting decimal(const char* name, const char* defaultText, const char* description, Bound min, Bound max,
	std::atomic<float> SettingsMirror::*field, FollowUp followUp, PageEntry page) {
	return {name, SettingType::Float, defaultText, description, min, max, false, nullptr, nullptr, field, -1,
		followUp, page};
}

// The eight gears share one block of sliders with one "Reset" (id 14), drawn
// with the first of them above the speedometer's rows.
constexpr Setting gear(const char* name, const char* description, int number) {
	PageEntry page{.widget = PageWidget::GearSlider, .section = PageSection::Misc, .resetId = 14,
		.spacingAfter = true,
		.help = "- Manual transmission: Up to 8 gears, like a F1 car. If a gear is set to 0, that gear and subsequent "
			"gears will be ignored and disabled. This mechanic is activated automatically when the first gear is "
			"greater than 0. Change the gear using the up and down inputs of the directional pad (or Q and E keys on "
			"keyboard). Before using this mechanic, destroy all balls to stop moving the ball with the two inputs of "
			"the controller. Change the base speed multiplier to get higher speeds without using the boost and "
			"remember to change the maximum speed of the car too. In this mode you can't go backwards with just "
			"braking, you need to put a reverse gear and then brake. The neutral gear will put the car on 0 speed.",
		.drawnBefore = "brantel_speedgui_enable"};
	return {name, SettingType::Int, "0", description, at(0), none, false, nullptr, nullptr, nullptr, number,
		FollowUp::GearTable, page};
}

// Named after the key it holds by default, searchable, without a range.
constexpr Setting key(const char* name, const char* label) {
	return {name, SettingType::Text, name, "", none, none, true, nullptr, nullptr, nullptr, -1, FollowUp::KeyBinding,
		PageEntry{.label = label}};
}

constexpr PageEntry checkbox(PageSection section, const char* label, const char* tooltip, bool sameLine = false) {
	return {.widget = PageWidget::Checkbox, .section = section, .label = label, .tooltip = tooltip,
		.sameLine = sameLine};
}

struct IntDrag {
	float speed;
	int min;
};
struct FloatDrag {
	float speed;
	double min;
	double max;
	const char* format;
};
struct Tooltip {
	ValueForm form;
	const char* prefix;
	int decimals = 0;
};
constexpr Tooltip integerTip(const char* prefix) {
	return {ValueForm::Integer, prefix};
}
constexpr Tooltip speedTip(const char* prefix) {
	return {ValueForm::Speed, prefix};
}
constexpr Tooltip decimalTip(const char* prefix, int decimals) {
	return {ValueForm::Decimal, prefix, decimals};
}

// A drag field for an integer, with a "Reset" under resetId before it when
// resetId is not 0.
constexpr PageEntry intDrag(PageSection section, int resetId, const char* label, int resetValue, IntDrag drag,
	Tooltip tip, bool sameLine = false) {
	return {.widget = resetId != 0 ? PageWidget::ResetDrag : PageWidget::Drag, .section = section, .label = label,
		.tooltip = tip.prefix, .form = tip.form, .decimals = tip.decimals, .resetId = resetId,
		.resetValue = static_cast<double>(resetValue), .dragSpeed = drag.speed,
		.dragMin = static_cast<double>(drag.min), .dragMax = kNoIntLimit, .format = "%d", .sameLine = sameLine};
}

constexpr PageEntry floatDrag(PageSection section, int resetId, const char* label, float resetValue, FloatDrag drag,
	Tooltip tip, bool spacingAfter = false) {
	return {.widget = resetId != 0 ? PageWidget::ResetDrag : PageWidget::Drag, .section = section, .label = label,
		.tooltip = tip.prefix, .form = tip.form, .decimals = tip.decimals, .resetId = resetId,
		.resetValue = resetValue, .dragSpeed = drag.speed, .dragMin = drag.min, .dragMax = drag.max,
		.format = drag.format, .spacingAfter = spacingAfter};
}

using enum PageSection;
using enum FollowUp;
using M = SettingsMirror;

// clang-format off
inline constexpr auto kSettings = std::to_array<Setting>({
	flag("brantel_plugin_enabled", "0", "Enable the plugin", &M::pluginEnabled, Enable,
		checkbox(Top, "Enable plugin", "Toggle ON/OFF the plugin")),
	integer("brantel_max_speed", "2300", "Max speed", at(1), none, &M::maxSpeed, TopSpeedRule,
		intDrag(Basic, 1, "Max speed", 2300, {2.0f, 1}, speedTip("Max speed: "), true)
			.withHelp("- Max speed: The maximum linear speed of the car. Depending on the circunstances, it can be "
				"good to lower this value.")),
	flag("brantel_infinite_speed_enabled", "0", "Infinite speed", &M::infiniteSpeedEnabled, TopSpeedRule,
		checkbox(Basic, "Infinite", "At the speed of light, without limits!")),
	decimal("brantel_boost_acceleration", "1.000000", "Boost modifier", at(0.1f), none, &M::boostAcceleration,
		BoostRule, floatDrag(Basic, 2, "Boost acceleration", 1.0f, {0.01f, 0.1f, kNoFloatLimit, "%.2f"},
			decimalTip("Boost acceleration: ", 2))
			.withHelp("- Boost acceleration: The amount of speed you get using the boost. Higher values can help you "
				"to reach the maximum speed faster but it can be a bad idea if there are many closed turns in a row.")),
	integer("brantel_gravity", "650", "Car gravity to stick on the ground", at(1), none, &M::gravity, GravityRule,
		intDrag(Basic, 3, "Gravity", 650, {3.0f, 1}, integerTip("Gravity: "), true)
			.withHelp("- Gravity: The force that sticks the car to the ground. Higher speeds require higher gravity "
				"force to keep the car on the track, but this high values make the car slower on uphill slopes so you "
				"will need higher acceleration. Dynamic gravity will ignore the adjusted gravity and it will apply "
				"more gravity the more you are not on the ground to make sure that the car will not fly away and "
				"without applying innecesary force, perfect for tracks with a lot of uphill slopes and wall racing.")),
	flag("brantel_gravity_inverted_enabled", "1", "Invert the gravity", &M::gravityInvertedEnabled, GravityRule,
		checkbox(Basic, "Inverted", "Invert the gravity", true)),
	flag("brantel_gravity_dynamic_enabled", "0", "Dynamic gravity", &M::gravityDynamicEnabled, DynamicGravity,
		checkbox(Basic, "Dynamic", "Dynamic gravity")),
	integer("brantel_dynamic_gravity_multiplier", "1", "Dynamic gravity multiplier", at(1), none,
		&M::dynamicGravityMultiplier, None,
		intDrag(Basic, 15, "Dynamic gravity multiplier", 1, {1.0f, 1}, integerTip("Dynamic gravity multiplier: "))
			.withHelp("- Dynamic gravity multiplier: The number that will multiply the gravity when dynamic gravity is "
				"enabled. Higher values will apply gravity faster the more you are not on the ground. Use low values "
				"if there are jumps and high values if you want to stick to the ground as quickly as possible.")),
	integer("brantel_torque_addition", "0", "Car extra torque", at(0), none, &M::torqueAddition, None,
		intDrag(Advanced, 5, "Torque", 0, {2.0f, 0}, integerTip("Torque: "))
			.withHelp("- Torque: The maximum amount of horizontal torque that will be added when the car turns on the "
				"ground. The torque depends on the yaw, the actual speed of the car and the torque progression limit. "
				"Use this when you want to do fast closed turns or the default torque is not enough for the speed of "
				"the track. Use it with caution: this value can affect the stability of the car if you are driving on "
				"a wall.")),
	integer("brantel_torque_progression_limit", "2300", "Torque progression limit", at(1), none,
		&M::torqueProgressionLimit, None,
		intDrag(Advanced, 6, "Torque progression limit", 2300, {2.0f, 1}, speedTip("Torque progression limit: "))
			.withHelp("- Torque progression limit: As you go faster, the torque becomes higher until the speed reaches "
				"a limit. When you reach this limit, the torque is at its maximum value, so lower values can make the "
				"car reach the maximum torque faster than higher values.")),
	decimal("brantel_max_angular_speed", "5.500000", "Max angular speed", at(0.1f), none, &M::maxAngularSpeed,
		AngularSpeedRule, floatDrag(Advanced, 7, "Max angular speed", 5.5f, {0.1f, 0.1f, kNoFloatLimit, "%.1f"},
			decimalTip("Max angular speed: ", 1))
			.withHelp("- Max angular speed: The maximum angular speed of the car. This value is like the torque but "
				"only applied when the car is flying. The speed of the flicks changes if you modify this value.")),
	decimal("brantel_base_speed_multiplier", "1.000000", "Base speed multiplier", at(0.1f), none,
		&M::baseSpeedMultiplier, None,
		floatDrag(Advanced, 8, "Base speed multiplier", 1.0f, {0.0001f, 0.1f, kNoFloatLimit, "%.4f"},
			decimalTip("Base speed multiplier: ", 4))
			.withHelp("- Base speed multiplier: Increase the speed of the car without using the boost. The extra speed "
				"you get decreases as the car gets close to the base speed limit (inversely proportional to the "
				"speed). When you reach the limit, the car will stop getting extra speed. If the base speed limit is "
				"infinite, the extra speed will be constant, therefore, the multiplier will work internally different "
				"than before. Values below 1 make the car slower.")),
	integer("brantel_base_speed_limit", "1800", "Base speed limit", at(1), none, &M::baseSpeedLimit, None,
		intDrag(Advanced, 9, "Base speed limit", 1800, {2.0f, 1}, speedTip("Base speed limit: "), true)
			.withHelp("- Base speed limit: Maximum speed you can get without using the boost. If the general maximum "
				"speed is lower than this value, the car will never reach this value so be sure to change the maximum "
				"speed too if you are going to use super high speeds without boost. This limit also applies when going "
				"backwards.")),
	flag("brantel_infinite_base_speed_limit_enabled", "0", "Infinite base speed limit",
		&M::infiniteBaseSpeedLimitEnabled, None,
		checkbox(Advanced, "Infinite", "Because in a split second, it's gone")),
	decimal("brantel_braking_force_multiplier", "1.000000", "Braking force multiplier", at(1), none,
		&M::brakingForceMultiplier, None,
		floatDrag(Advanced, 11, "Braking force multiplier", 1.0f, {0.0001f, 1.0f, kNoFloatLimit, "%.4f"},
			decimalTip("Braking force multiplier: ", 4))
			.withHelp("- Braking force multiplier: Increase the force that is applied to the car when braking "
				"(backwards too). This is required when reaching very high speeds and the default braking force is not "
				"enough.")),
	decimal("brantel_car_scale", "1.000000", "Car scale", at(0.001f), none, &M::carScale, CarScale,
		floatDrag(Misc, 4, "Car scale", 1.0f, {0.001f, 0.001f, kNoFloatLimit, "%.3f"}, decimalTip("Car scale: ", 3))
			.withHelp("- Car scale: The size of the car is multiplied by this value. It can be useful if the track is "
				"oversized or undersized. When this value change, the car will be respawned.")),
	integer("brantel_auto_acceleration", "0", "Auto acceleration", at(0), none, &M::autoAcceleration, CruiseTarget,
		intDrag(Misc, 10, "Auto acceleration", 0, {2.0f, 0}, speedTip("Auto acceleration: "), true)
			.withHelp("- Auto acceleration: If this value is greater than 0, the speed of the car will be the "
				"indicated by this value continuously. To enable/disable it, press the boost input (works going "
				"backwards too). It's useful when you only want to use one hand or want to drive calmly. Remember to "
				"change the general maximum speed if you want more than 2300uu. The fly mode will give you continuous "
				"speed when you fly too, just jump while lowering the rear of the car to get off the ground. Have you "
				"ever fly backwards? The K&M mode will change some inputs to have a better experience with this "
				"mechanic using keyboard and mouse. In this mode, you will need to press boost and jump input at the "
				"same time to enable/disable this while you are in air.")),
	flag("brantel_auto_acceleration_fly_mode_enabled", "0", "Fly mode for auto acceleration",
		&M::autoAccelerationFlyModeEnabled, None,
		checkbox(Misc, "Fly mode", "'UP, DOWN, L1, R1, L1, RIGHT, LEFT, L1, LEFT'", true)),
	flag("brantel_auto_acceleration_keyboard_mouse_enabled", "0",
		"Changes the inputs of the auto acceleration to use with keyboard and mouse",
		&M::autoAccelerationKeyboardMouseEnabled, None,
		checkbox(Misc, "K&M", "Activate keyboard and mouse mode")),
	integer("brantel_auto_acceleration_addition_subtraction", "0", "Auto acceleration addition and subtraction",
		at(0), none, &M::autoAccelerationAdditionSubtraction, None,
		intDrag(Misc, 13, "Auto acceleration addition and subtraction", 0, {1.0f, 0},
			integerTip("Auto acceleration add/sub: "))
			.withHelp("- Auto acceleration addition and subtraction: Amount of speed that you add/subtract when "
				"pressing the respective input. If this value is set to 0, you can only change auto acceleration "
				"manually without inputs. To increase the auto acceleration, press the acceleration input and to "
				"decrease it, press the brake input. If you have K&M and fly mode at the same time, this inputs will "
				"change: press boost input to increase the value and press jump input to decrease it.")),
	flag("brantel_speedgui_enable", "0", "Activate the speedometer GUI", &M::speedGuiEnable, None,
		checkbox(Misc, "Activate speedometer GUI", "If you want to use manual transmission, you will need this")
			.withHelp("- Speedometer GUI: Very useful for manual transmission. It shows the actual gear and throttle "
				"of the car. Remember to change the gear when the speedometer gets close to the red zone. If use this "
				"without manual transmission, the GUI will still work but the indicator will go crazy.")),
	integer("brantel_speedgui_horizontal", "0", "Speedometer GUI horizontal position", at(0), none,
		&M::speedGuiHorizontal, None,
		intDrag(Misc, 0, "Speedometer GUI horizontal position", 0, {1.0f, 0},
			integerTip("Speedometer GUI horizontal position: "))),
	integer("brantel_speedgui_vertical", "0", "Speedometer GUI vertical position", at(0), none,
		&M::speedGuiVertical, None,
		intDrag(Misc, 0, "Speedometer GUI vertical position", 0, {1.0f, 0},
			integerTip("Speedometer GUI vertical position: "))),
	decimal("brantel_speedgui_scale", "1.000000", "Speedometer GUI scale", at(0.2f), at(5), &M::speedGuiScale, None,
		floatDrag(Misc, 0, "Speedometer GUI scale", 1.0f, {0.1f, 0.2f, 5.0f, "%.1f"},
			decimalTip("Speedometer GUI scale: ", 1), true)),
	gear("brantel_manual_transmission_0", "Manual transmission gear 0", 0),
	gear("brantel_manual_transmission_1", "Manual transmission gear 1", 1),
	gear("brantel_manual_transmission_2", "Manual transmission gear 2", 2),
	gear("brantel_manual_transmission_3", "Manual transmission gear 3", 3),
	gear("brantel_manual_transmission_4", "Manual transmission gear 4", 4),
	gear("brantel_manual_transmission_5", "Manual transmission gear 5", 5),
	gear("brantel_manual_transmission_6", "Manual transmission gear 6", 6),
	gear("brantel_manual_transmission_7", "Manual transmission gear 7", 7),
	key("E", "E"),
	key("Q", "Q"),
	key("XboxTypeS_DPad_Down", "DPad_Down"),
	key("XboxTypeS_DPad_Up", "DPad_Up"),
	flag("brantel_destroy_balls_always", "0", "Destroy always the balls", &M::destroyBallsAlways, BallRemoval,
		checkbox(Misc, "Destroy always", "The balls don't exist, at least, while this is enabled")),
});
// clang-format on

} // namespace settings_table

using settings_table::kSettings;
inline constexpr int kSettingCount = static_cast<int>(kSettings.size());

// The row of the setting with this name; -1 when there is none.
constexpr int settingIndex(const char* name) {
	for (int i = 0; i < kSettingCount; ++i) {
		const char* a = kSettings[static_cast<std::size_t>(i)].name;
		const char* b = name;
		while (*a != '\0' && *a == *b) {
			++a;
			++b;
		}
		if (*a == *b) {
			return i;
		}
	}
	return -1;
}

// Each gear setting stores into its own element of the mirror's gear table,
// and every element has its setting.
constexpr bool gearRowsFillTheGearTable() {
	constexpr std::size_t gears = std::tuple_size_v<decltype(SettingsMirror::manualTransmissionGears)>;
	std::array<int, gears> rows{};
	for (const Setting& setting : kSettings) {
		if (setting.gear >= 0) {
			if (static_cast<std::size_t>(setting.gear) >= gears) {
				return false;
			}
			++rows[static_cast<std::size_t>(setting.gear)];
		}
	}
	for (const int count : rows) {
		if (count != 1) {
			return false;
		}
	}
	return true;
}
static_assert(gearRowsFillTheGearTable());

// The mirror variable a row stores into, by type.
inline std::atomic<int>& intSlot(SettingsMirror& mirror, const Setting& setting) {
	return setting.gear >= 0 ? mirror.manualTransmissionGears[static_cast<std::size_t>(setting.gear)]
	                         : mirror.*setting.intField;
}
