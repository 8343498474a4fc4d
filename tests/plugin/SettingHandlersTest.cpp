#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

using SettingHandlers = PluginFixture;

TEST_F(SettingHandlers, EachSettingLandsInItsMirrorVariable) {
	struct Case {
		std::string line;
		std::function<bool()> stored;
	};
	const std::vector<Case> cases = {
		{"brantel_plugin_enabled 1", [] { return loadRelaxed(settingsMirror.pluginEnabled); }},
		{"brantel_dynamic_gravity_multiplier 7", [] { return loadRelaxed(settingsMirror.dynamicGravityMultiplier) == 7; }},
		{"brantel_torque_addition 250", [] { return loadRelaxed(settingsMirror.torqueAddition) == 250; }},
		{"brantel_torque_progression_limit 1200", [] { return loadRelaxed(settingsMirror.torqueProgressionLimit) == 1200; }},
		{"brantel_base_speed_multiplier 1.75", [] { return loadRelaxed(settingsMirror.baseSpeedMultiplier) == 1.75f; }},
		{"brantel_base_speed_limit 2100", [] { return loadRelaxed(settingsMirror.baseSpeedLimit) == 2100; }},
		{"brantel_infinite_base_speed_limit_enabled 1", [] { return loadRelaxed(settingsMirror.infiniteBaseSpeedLimitEnabled); }},
		{"brantel_braking_force_multiplier 2.5", [] { return loadRelaxed(settingsMirror.brakingForceMultiplier) == 2.5f; }},
		{"brantel_car_scale 0.5", [] { return loadRelaxed(settingsMirror.carScale) == 0.5f; }},
		{"brantel_auto_acceleration 1500", [] { return loadRelaxed(settingsMirror.autoAcceleration) == 1500; }},
		{"brantel_auto_acceleration_fly_mode_enabled 1", [] { return loadRelaxed(settingsMirror.autoAccelerationFlyModeEnabled); }},
		{"brantel_auto_acceleration_keyboard_mouse_enabled 1",
			[] { return loadRelaxed(settingsMirror.autoAccelerationKeyboardMouseEnabled); }},
		{"brantel_auto_acceleration_addition_subtraction 10",
			[] { return loadRelaxed(settingsMirror.autoAccelerationAdditionSubtraction) == 10; }},
		{"brantel_speedgui_enable 1", [] { return loadRelaxed(settingsMirror.speedGuiEnable); }},
		{"brantel_speedgui_horizontal 120", [] { return loadRelaxed(settingsMirror.speedGuiHorizontal) == 120; }},
		{"brantel_speedgui_vertical 80", [] { return loadRelaxed(settingsMirror.speedGuiVertical) == 80; }},
		{"brantel_speedgui_scale 2.5", [] { return loadRelaxed(settingsMirror.speedGuiScale) == 2.5f; }},
		{"brantel_manual_transmission_5 3100", [] { return loadRelaxed(settingsMirror.manualTransmissionGears[5]) == 3100; }},
		{"brantel_destroy_balls_always 1", [] { return loadRelaxed(settingsMirror.destroyBallsAlways); }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.line);
		console(c.line);
		EXPECT_TRUE(c.stored());
	}
}

TEST_F(SettingHandlers, HandlersReadTheValueTheHostKeptAfterClamping) {
	console("brantel_speedgui_scale 9");
	EXPECT_EQ(loadRelaxed(settingsMirror.speedGuiScale), 5.0f);
	console("brantel_max_speed -20");
	EXPECT_EQ(loadRelaxed(settingsMirror.maxSpeed), 1);
}

TEST_F(SettingHandlers, AutoAccelerationTargetZeroSwitchesTheModeOffAndOtherTargetsDoNot) {
	storeRelaxed(carControlState.autoAccelerationState, static_cast<int>(AutoAccelerationOn));
	console("brantel_auto_acceleration 5");
	EXPECT_EQ(loadRelaxed(carControlState.autoAccelerationState), AutoAccelerationOn);
	console("brantel_auto_acceleration 0");
	EXPECT_EQ(loadRelaxed(carControlState.autoAccelerationState), AutoAccelerationOff);
}

TEST_F(SettingHandlers, EveryGearSettingPutsTheTransmissionBackInFirstGear) {
	for (int n = 0; n < 8; ++n) {
		SCOPED_TRACE(n);
		storeRelaxed(carControlState.currentGear, -3);
		// The same value as before still counts as a change.
		console("brantel_manual_transmission_" + std::to_string(n) + " 0");
		EXPECT_EQ(loadRelaxed(carControlState.currentGear), 1);
	}
}

TEST_F(SettingHandlers, KeySettingResolvesTheEntryNamedByItsValue) {
	const int qIndex = plugin().keyBindings.at("Q").nameIndex;
	console("Q LeftShift");
	ASSERT_EQ(plugin().keyBindings.size(), 5u);
	const KeyBinding& added = plugin().keyBindings.at("LeftShift");
	EXPECT_EQ(added.nameIndex, sim::Host::keyIndex("LeftShift"));
	EXPECT_GT(added.nameIndex, 0);
	EXPECT_EQ(added.label, "");
	EXPECT_FALSE(added.pressed);
	EXPECT_EQ(plugin().keyBindings.at("Q").nameIndex, qIndex);
}

TEST_F(SettingHandlers, KeySettingNamingNoKeyStoresTheHostsAnswer) {
	console("E NoSuchKey");
	EXPECT_EQ(plugin().keyBindings.at("NoSuchKey").nameIndex, 0);
}

// The tick walks the key bindings on the game thread without a lock, so a key
// changed from another thread reaches them only through the game thread.
TEST_F(SettingHandlers, KeySettingChangedOnAnotherThreadIsStoredByTheGameThread) {
	CVarWrapper variable = plugin().cvarManager->getCvar("XboxTypeS_DPad_Up");
	std::thread render([&] { variable.setValue(std::string("SpaceBar")); });
	render.join();
	EXPECT_EQ(plugin().keyBindings.count("SpaceBar"), 0u);
	EXPECT_EQ(argsOf(takeCalls(), "Execute").size(), 1u);
	tick();
	ASSERT_EQ(plugin().keyBindings.count("SpaceBar"), 1u);
	EXPECT_EQ(plugin().keyBindings.at("SpaceBar").nameIndex, sim::Host::keyIndex("SpaceBar"));
}

TEST_F(SettingHandlers, KeySettingChangedOnTheGameThreadIsStoredAtOnce) {
	console("XboxTypeS_DPad_Down SpaceBar");
	EXPECT_EQ(plugin().keyBindings.count("SpaceBar"), 1u);
	EXPECT_TRUE(argsOf(takeCalls(), "Execute").empty());
}

} // namespace
