#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/settings/SettingsMirror.h"
#include "src/settings/SettingsTable.h"

namespace {

class Registration : public PluginFixture {
protected:
	Registration() { loadOnSetUp = false; }
};

struct ExpectedSetting {
	std::string name;
	std::string defaultText;
	std::string description;
	bool searchable;
	bool hasMin;
	float min;
	bool hasMax;
	float max;
};

// What the host is to receive, row by row, as the settings table says.
std::vector<ExpectedSetting> expectedSettings() {
	std::vector<ExpectedSetting> rows;
	for (const Setting& setting : kSettings) {
		rows.push_back({setting.name, setting.defaultText, setting.description, setting.searchable,
			setting.min.present, setting.min.value, setting.max.present, setting.max.value});
	}
	return rows;
}

// The table itself against the settings as players know them: the groups in
// their order, and the rows whose texts and ranges are easy to get wrong.
TEST(SettingsTable, HoldsThePlainGearKeyAndBallSettingsInThatOrder) {
	ASSERT_EQ(kSettings.size(), 37u);
	EXPECT_STREQ(kSettings[0].name, "brantel_plugin_enabled");
	EXPECT_STREQ(kSettings[23].name, "brantel_speedgui_scale");
	for (int n = 0; n < 8; ++n) {
		const Setting& gear = kSettings[static_cast<std::size_t>(24 + n)];
		EXPECT_EQ(gear.name, "brantel_manual_transmission_" + std::to_string(n));
		EXPECT_EQ(gear.description, "Manual transmission gear " + std::to_string(n));
		EXPECT_EQ(gear.gear, n);
	}
	const char* keys[] = {"E", "Q", "XboxTypeS_DPad_Down", "XboxTypeS_DPad_Up"};
	for (int k = 0; k < 4; ++k) {
		const Setting& key = kSettings[static_cast<std::size_t>(32 + k)];
		EXPECT_STREQ(key.name, keys[k]);
		EXPECT_STREQ(key.defaultText, keys[k]);
		EXPECT_TRUE(key.searchable);
	}
	EXPECT_STREQ(kSettings[36].name, "brantel_destroy_balls_always");

	struct Row {
		const char* name;
		const char* defaultText;
		const char* description;
		bool hasMin;
		float min;
		bool hasMax;
		float max;
	};
	const Row rows[] = {
		{"brantel_max_speed", "2300", "Max speed", true, 1, false, 0},
		{"brantel_boost_acceleration", "1.000000", "Boost modifier", true, 0.1f, false, 0},
		{"brantel_gravity_inverted_enabled", "1", "Invert the gravity", true, 0, true, 1},
		{"brantel_max_angular_speed", "5.500000", "Max angular speed", true, 0.1f, false, 0},
		{"brantel_base_speed_limit", "1800", "Base speed limit", true, 1, false, 0},
		{"brantel_braking_force_multiplier", "1.000000", "Braking force multiplier", true, 1, false, 0},
		{"brantel_car_scale", "1.000000", "Car scale", true, 0.001f, false, 0},
		{"brantel_auto_acceleration_keyboard_mouse_enabled", "0",
			"Changes the inputs of the auto acceleration to use with keyboard and mouse", true, 0, true, 1},
		{"brantel_speedgui_scale", "1.000000", "Speedometer GUI scale", true, 0.2f, true, 5},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		const int index = settingIndex(row.name);
		ASSERT_GE(index, 0);
		const Setting& setting = kSettings[static_cast<std::size_t>(index)];
		EXPECT_STREQ(setting.defaultText, row.defaultText);
		EXPECT_STREQ(setting.description, row.description);
		EXPECT_FALSE(setting.searchable);
		EXPECT_EQ(setting.min.present, row.hasMin);
		EXPECT_EQ(setting.min.value, row.min);
		EXPECT_EQ(setting.max.present, row.hasMax);
		EXPECT_EQ(setting.max.value, row.max);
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

TEST_F(Registration, EverySettingIsRegisteredInOrderWithItsTextsRangeAndFlags) {
	loadPlugin();
	const auto registered = argsOf(takeCalls(), "registerCvar");
	const auto expected = expectedSettings();
	ASSERT_EQ(registered.size(), 37u);
	for (std::size_t i = 0; i < expected.size(); ++i) {
		SCOPED_TRACE(expected[i].name);
		const auto& args = registered[i];
		EXPECT_EQ(args[0], expected[i].name);
		EXPECT_EQ(args[1], expected[i].defaultText);
		EXPECT_EQ(args[2], expected[i].description);
		EXPECT_EQ(args[3], expected[i].searchable);
		EXPECT_EQ(args[4], expected[i].hasMin);
		EXPECT_EQ(traced(args[5]), expected[i].min);
		EXPECT_EQ(args[6], expected[i].hasMax);
		EXPECT_EQ(traced(args[7]), expected[i].max);
		EXPECT_EQ(args[8], true);
	}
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
	for (const auto& row : expectedSettings()) {
		expected.push_back("registerCvar " + row.name);
		expected.push_back("addOnValueChanged " + row.name);
		if (row.searchable) {
			expected.push_back("notify " + row.name);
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
