#include <atomic>
#include <string>
#include <thread>

#include "tests/support/PluginFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

using Concurrency = PluginFixture;

// Settings written from a second thread (as the settings page does from the
// render thread) while the game thread ticks with every step on. Under
// ThreadSanitizer this shows the key bindings are never touched off the
// game thread; here it shows the changes all arrive.
TEST_F(Concurrency, SettingsChangedOnAnotherThreadWhileTheGameTicks) {
	for (const char* line : {"brantel_plugin_enabled 1", "brantel_torque_addition 300",
			 "brantel_manual_transmission_0 2000", "brantel_auto_acceleration 900",
			 "brantel_gravity_dynamic_enabled 1", "brantel_braking_force_multiplier 2"}) {
		console(line);
	}
	CarSetup car;
	car.velocity = {800, 0, 0};
	car.throttle = 1.0f;
	placeCar(car);

	CVarWrapper shiftUp = plugin().cvarManager->getCvar("E");
	CVarWrapper multiplier = plugin().cvarManager->getCvar("brantel_base_speed_multiplier");
	std::atomic<bool> done{false};
	std::thread render([&] {
		const char* keys[] = {"SpaceBar", "LeftShift", "E"};
		for (int i = 0; i < 300; ++i) {
			shiftUp.setValue(std::string(keys[i % 3]));
			multiplier.setValue(1.0f + static_cast<float>(i % 5) * 0.25f);
		}
		done.store(true);
	});
	while (!done.load()) {
		host.setKey(loadRelaxed(carControlState.currentGear) % 2 == 0 ? "E" : "Q", true);
		tick();
	}
	render.join();
	tick();

	EXPECT_EQ(plugin().keyBindings.count("SpaceBar"), 1u);
	EXPECT_EQ(plugin().keyBindings.count("LeftShift"), 1u);
	EXPECT_EQ(plugin().keyBindings.at("E").nameIndex, sim::Host::keyIndex("E"));
	// 299 % 5 == 4.
	EXPECT_EQ(loadRelaxed(settingsMirror.baseSpeedMultiplier), 2.0f);
	EXPECT_EQ(host.refusedValueCount(), 0);
}

} // namespace
