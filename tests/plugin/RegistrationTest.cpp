#include <iterator>
#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/settings/SettingsMirror.h"

namespace {

class Registration : public PluginFixture {
protected:
	Registration() { loadOnSetUp = false; }
};

// Every setting the host is to receive, in registration order, written out
// as players and their saved configurations know them. Each is saved to the
// configuration; a range end of none is passed as 0 with its flag false.
struct RequiredSetting {
	const char* name;
	const char* defaultText;
	const char* description;
	bool searchable;
	bool hasMin;
	float min;
	bool hasMax;
	float max;
};

// clang-format off
const RequiredSetting kRequiredSettings[] = {
	{"brantel_plugin_enabled", "0", "Enable the plugin", false, true, 0, true, 1},
	{"brantel_max_speed", "2300", "Max speed", false, true, 1, false, 0},
	{"brantel_infinite_speed_enabled", "0", "Infinite speed", false, true, 0, true, 1},
	{"brantel_boost_acceleration", "1.000000", "Boost modifier", false, true, 0.1f, false, 0},
	{"brantel_gravity", "650", "Car gravity to stick on the ground", false, true, 1, false, 0},
	{"brantel_gravity_inverted_enabled", "1", "Invert the gravity", false, true, 0, true, 1},
	{"brantel_gravity_dynamic_enabled", "0", "Dynamic gravity", false, true, 0, true, 1},
	{"brantel_dynamic_gravity_multiplier", "1", "Dynamic gravity multiplier", false, true, 1, false, 0},
	{"brantel_torque_addition", "0", "Car extra torque", false, true, 0, false, 0},
	{"brantel_torque_progression_limit", "2300", "Torque progression limit", false, true, 1, false, 0},
	{"brantel_max_angular_speed", "5.500000", "Max angular speed", false, true, 0.1f, false, 0},
	{"brantel_base_speed_multiplier", "1.000000", "Base speed multiplier", false, true, 0.1f, false, 0},
	{"brantel_base_speed_limit", "1800", "Base speed limit", false, true, 1, false, 0},
	{"brantel_infinite_base_speed_limit_enabled", "0", "Infinite base speed limit", false, true, 0, true, 1},
	{"brantel_braking_force_multiplier", "1.000000", "Braking force multiplier", false, true, 1, false, 0},
	{"brantel_car_scale", "1.000000", "Car scale", false, true, 0.001f, false, 0},
	{"brantel_auto_acceleration", "0", "Auto acceleration", false, true, 0, false, 0},
	{"brantel_auto_acceleration_fly_mode_enabled", "0", "Fly mode for auto acceleration", false, true, 0, true, 1},
	{"brantel_auto_acceleration_keyboard_mouse_enabled", "0",
		"Changes the inputs of the auto acceleration to use with keyboard and mouse", false, true, 0, true, 1},
	{"brantel_auto_acceleration_addition_subtraction", "0", "Auto acceleration addition and subtraction", false,
		true, 0, false, 0},
	{"brantel_speedgui_enable", "0", "Activate the speedometer GUI", false, true, 0, true, 1},
	{"brantel_speedgui_horizontal", "0", "Speedometer GUI horizontal position", false, true, 0, false, 0},
	{"brantel_speedgui_vertical", "0", "Speedometer GUI vertical position", false, true, 0, false, 0},
	{"brantel_speedgui_scale", "1.000000", "Speedometer GUI scale", false, true, 0.2f, true, 5},
	{"brantel_manual_transmission_0", "0", "Manual transmission gear 0", false, true, 0, false, 0},
	{"brantel_manual_transmission_1", "0", "Manual transmission gear 1", false, true, 0, false, 0},
	{"brantel_manual_transmission_2", "0", "Manual transmission gear 2", false, true, 0, false, 0},
	{"brantel_manual_transmission_3", "0", "Manual transmission gear 3", false, true, 0, false, 0},
	{"brantel_manual_transmission_4", "0", "Manual transmission gear 4", false, true, 0, false, 0},
	{"brantel_manual_transmission_5", "0", "Manual transmission gear 5", false, true, 0, false, 0},
	{"brantel_manual_transmission_6", "0", "Manual transmission gear 6", false, true, 0, false, 0},
	{"brantel_manual_transmission_7", "0", "Manual transmission gear 7", false, true, 0, false, 0},
	{"E", "E", "", true, false, 0, false, 0},
	{"Q", "Q", "", true, false, 0, false, 0},
	{"XboxTypeS_DPad_Down", "XboxTypeS_DPad_Down", "", true, false, 0, false, 0},
	{"XboxTypeS_DPad_Up", "XboxTypeS_DPad_Up", "", true, false, 0, false, 0},
	{"brantel_destroy_balls_always", "0", "Destroy always the balls", false, true, 0, true, 1},
};
// clang-format on

TEST_F(Registration, EverySettingIsRegisteredInOrderWithItsTextsRangeAndFlags) {
	loadPlugin();
	const auto registered = argsOf(takeCalls(), "registerCvar");
	ASSERT_EQ(registered.size(), std::size(kRequiredSettings));
	for (std::size_t i = 0; i < registered.size(); ++i) {
		const RequiredSetting& required = kRequiredSettings[i];
		SCOPED_TRACE(required.name);
		const auto& args = registered[i];
		EXPECT_EQ(args[0], required.name);
		EXPECT_EQ(args[1], required.defaultText);
		EXPECT_EQ(args[2], required.description);
		EXPECT_EQ(args[3], required.searchable);
		EXPECT_EQ(args[4], required.hasMin);
		EXPECT_EQ(traced(args[5]), required.min);
		EXPECT_EQ(args[6], required.hasMax);
		EXPECT_EQ(traced(args[7]), required.max);
		EXPECT_EQ(args[8], true);
	}
}

// The mirror starts at every setting's default text.
TEST(SettingsTable, MirrorStartsAtTheDefaultTexts) {
	const SettingsMirror fresh;
	EXPECT_FALSE(loadRelaxed(fresh.pluginEnabled));
	EXPECT_EQ(loadRelaxed(fresh.maxSpeed), 2300);
	EXPECT_EQ(loadRelaxed(fresh.gravity), 650);
	EXPECT_TRUE(loadRelaxed(fresh.gravityInvertedEnabled));
	EXPECT_EQ(loadRelaxed(fresh.dynamicGravityMultiplier), 1);
	EXPECT_EQ(loadRelaxed(fresh.torqueProgressionLimit), 2300);
	EXPECT_EQ(loadRelaxed(fresh.maxAngularSpeed), 5.5f);
	EXPECT_EQ(loadRelaxed(fresh.baseSpeedLimit), 1800);
	EXPECT_EQ(loadRelaxed(fresh.boostAcceleration), 1.0f);
	EXPECT_EQ(loadRelaxed(fresh.speedGuiScale), 1.0f);
	for (const auto& gear : fresh.manualTransmissionGears) {
		EXPECT_EQ(loadRelaxed(gear), 0);
	}
	EXPECT_FALSE(loadRelaxed(fresh.destroyBallsAlways));
}

// The start-up order as the host sees it: each setting and its handler, the
// key settings notified right after their registration, then the hooks, the
// picture and the drawable.
TEST_F(Registration, StartUpRunsItsStepsInOrder) {
	loadPlugin();
	std::vector<std::string> steps;
	for (const auto& call : takeCalls()) {
		std::string step = call["call"].get<std::string>();
		if (step == "registerCvar" || step == "addOnValueChanged" || step == "notify" || step == "HookEvent") {
			step += " " + call["args"][0].get<std::string>();
		}
		steps.push_back(step);
	}
	std::vector<std::string> expected;
	for (const RequiredSetting& setting : kRequiredSettings) {
		expected.push_back(std::string("registerCvar ") + setting.name);
		expected.push_back(std::string("addOnValueChanged ") + setting.name);
		if (setting.searchable) {
			expected.push_back(std::string("notify ") + setting.name);
		}
	}
	expected.push_back("HookEvent Function TAGame.GFxNameplatesManager_TA.SetPlayerData");
	expected.push_back("HookEvent Function TAGame.GameEvent_Soccar_TA.AddGameBall");
	expected.push_back("HookEvent Function TAGame.Car_TA.SetVehicleInput");
	expected.push_back("ImageWrapper");
	expected.push_back("LoadForCanvas");
	expected.push_back("RegisterDrawable");
	EXPECT_EQ(steps, expected);
}

TEST_F(Registration, PictureComesFromTheDataFolderAndAMissingOneDoesNotStopStartUp) {
	loadPlugin();
	const auto calls = takeCalls();
	const auto pictures = argsOf(calls, "ImageWrapper");
	ASSERT_EQ(pictures.size(), 1u);
	EXPECT_EQ(pictures[0][0], (root / "data" / "Brantel" / "speedometer.png").string());
	EXPECT_EQ(pictures[0][1], false);
	EXPECT_EQ(pictures[0][2], false);
	EXPECT_EQ(argsOf(calls, "RegisterDrawable").size(), 1u);
	EXPECT_TRUE(plugin().speedometerImage);
}

TEST_F(Registration, KeyBindingsHoldTheFourShiftKeysResolvedByTheirSettings) {
	loadPlugin();
	ASSERT_EQ(plugin().keyBindings.size(), 4u);
	const std::vector<std::pair<std::string, std::string>> keys = {
		{"E", "E"}, {"Q", "Q"}, {"XboxTypeS_DPad_Down", "DPad_Down"}, {"XboxTypeS_DPad_Up", "DPad_Up"}};
	auto entry = plugin().keyBindings.begin();
	for (const auto& [name, label] : keys) {
		SCOPED_TRACE(name);
		EXPECT_EQ(entry->first, name);
		EXPECT_EQ(entry->second.label, label);
		EXPECT_EQ(entry->second.nameIndex, sim::Host::keyIndex(name));
		EXPECT_GT(entry->second.nameIndex, 0);
		EXPECT_FALSE(entry->second.pressed);
		++entry;
	}
}

TEST_F(Registration, UnloadHookLeavesEveryRegistrationInPlace) {
	loadPlugin();
	takeCalls();
	static_cast<BakkesMod::Plugin::BakkesModPlugin&>(plugin()).onUnload();
	EXPECT_TRUE(takeCalls().empty());
	console("brantel_max_speed 3000");
	EXPECT_EQ(loadRelaxed(settingsMirror.maxSpeed), 3000);
}

} // namespace
