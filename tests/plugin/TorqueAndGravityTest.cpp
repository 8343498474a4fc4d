/*
 * Tests two per-tick behaviours of the plugin: a turning torque sent through AddTorque, and a
 * gravity console command that changes while the car is airborne. Each test writes settings
 * straight into settingsMirror, or sets them with console commands, then drives ticks through the
 * fixture and reads back the host calls or commands. The gravity tests also read
 * carControlState.airborneTicks, which keeps the flight count between ticks.
 */
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

class TorqueAndGravity : public PluginFixture {
protected:
	// Enables the plugin, places a default car and runs one tick, then drops the recorded calls so
	// each test starts with an empty call log.
	void SetUp() override {
		PluginFixture::SetUp();
		storeRelaxed(settingsMirror.pluginEnabled, true);
		placeCar({});
		tick();
		takeCalls();
	}
};

// An empty torque means no AddTorque call at all; addition and limit default to 1000 and 2300.
struct TorqueCase {
	const char* what;
	Vector velocity;
	float throttle;
	float yaw;
	bool onGround;
	std::optional<float> torque;
	int addition = 1000;
	int limit = 2300;
};

TEST_F(TorqueAndGravity, TurningTorqueGrowsWithSpeedUpToTheProgressionLimit) {
	// Expected torque is addition × min(speed / limit, 1) × yaw, negated for negative throttle.
	// Speed is the vector's length rounded half away from zero: {690, 920, 0} is 1150, giving 1000
	// × 1150/2300 = 500. 1150.5 rounds to 1151, giving 500.43.
	const std::vector<TorqueCase> cases = {
		{"half the limit, half the torque", {1150, 0, 0}, 1.0f, 1.0f, true, 500.0f},
		{"speed from all three axes", {690, 920, 0}, 1.0f, 1.0f, true, 500.0f},
		{"standstill", {0, 0, 0}, 1.0f, 1.0f, true, 0.0f},
		{"above the limit, full torque", {3000, 0, 0}, 1.0f, 1.0f, true, 1000.0f},
		{"speed rounded half away from zero", {1150.5f, 0, 0}, 1.0f, 1.0f, true, 500.434753f},
		{"yaw scales it", {1150, 0, 0}, 1.0f, -0.5f, true, -250.0f},
		{"negative throttle turns the other way", {1150, 0, 0}, -1.0f, 1.0f, true, -500.0f},
		{"no throttle counts as positive", {1150, 0, 0}, 0.0f, 1.0f, true, 500.0f},
		{"no yaw input still adds a torque", {1150, 0, 0}, 1.0f, 0.0f, true, 0.0f},
		{"in the air", {1150, 0, 0}, 1.0f, 1.0f, false, std::nullopt},
		{"uneven settings follow the formula", {333, 0, 0}, 1.0f, 0.3f, true, 77.6223068f, 777, 1000},
		{"a huge speed stays finite", {3.0e9f, 0, 0}, 1.0f, 1.0f, true, 1000.0f, 1000, INT_MAX},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		storeRelaxed(settingsMirror.torqueAddition, c.addition);
		storeRelaxed(settingsMirror.torqueProgressionLimit, c.limit);
		const auto torques = argsAfterTick(
			{.velocity = c.velocity, .onGround = c.onGround, .throttle = c.throttle, .yaw = c.yaw}, "AddTorque");
		EXPECT_EQ(host.refusedValueCount(), 0);
		if (!c.torque) {
			EXPECT_TRUE(torques.empty());
			continue;
		}
		ASSERT_TRUE(oneCallWith(torques, Vector{0.0f, 0.0f, *c.torque}));
		EXPECT_EQ(torques[0][1], 0);
	}
}

class DynamicGravity : public TorqueAndGravity {
protected:
	// Runs one tick per entry with that ground state and returns every console command sent, in
	// order.
	std::vector<std::string> fly(const std::vector<bool>& onGround) {
		std::vector<std::string> sent;
		for (bool ground : onGround) {
			setOnGround(ground);
			tick();
			for (const auto& command : commandsOf(takeCalls())) {
				sent.push_back(command);
			}
		}
		return sent;
	}
	// Drops the calls the console command itself produced.
	void enable() {
		console("brantel_gravity_dynamic_enabled 1");
		takeCalls();
	}
};

TEST_F(DynamicGravity, FlightCountsUpAndLandingSendsTheBase) {
	enable();
	// Gravity is 650, negative while inverted. Ground ticks before takeoff send nothing. Each
	// airborne tick steps the value by the multiplier. Only the first landing tick sends the base
	// again.
	EXPECT_EQ(fly({true, true, false, false, false, true, true}),
		(std::vector<std::string>{"sv_soccar_gravity -651", "sv_soccar_gravity -652", "sv_soccar_gravity -653",
			"sv_soccar_gravity -650"}));
}

TEST_F(DynamicGravity, UprightGravityWithALargerMultiplier) {
	console("brantel_gravity_inverted_enabled 0");
	console("brantel_dynamic_gravity_multiplier 5");
	enable();
	// Multiplier 5, upright: 650 + 5 = 655, then 660.
	EXPECT_EQ(fly({false, false, true}), (std::vector<std::string>{"sv_soccar_gravity 655",
											 "sv_soccar_gravity 660", "sv_soccar_gravity 650"}));
}

TEST_F(DynamicGravity, SwitchedOffMidFlightTheCountWaitsAndResumes) {
	enable();
	fly({false, false});
	console("brantel_gravity_dynamic_enabled 0");
	fly({false, false});
	// While switched off, the two further airborne ticks leave the count at 2, so the next one
	// gives -653.
	EXPECT_EQ(loadRelaxed(carControlState.airborneTicks), 2);
	enable();
	EXPECT_EQ(fly({false, true}), (std::vector<std::string>{"sv_soccar_gravity -653", "sv_soccar_gravity -650"}));
}

TEST_F(DynamicGravity, PastTheIntegerRangeTheGravityIsHeldAtItsEnd) {
	enable();
	storeRelaxed(settingsMirror.dynamicGravityMultiplier, INT_MAX);
	EXPECT_EQ(fly({false, false}),
		(std::vector<std::string>{"sv_soccar_gravity -2147483647", "sv_soccar_gravity -2147483647"}));
	console("brantel_gravity_inverted_enabled 0");
	// One tick below the end, so the next airborne tick reaches INT_MAX and later ones keep the
	// count there.
	storeRelaxed(carControlState.airborneTicks, INT_MAX - 1);
	storeRelaxed(settingsMirror.dynamicGravityMultiplier, 1);
	// The last count that fits, then the count stays and no command repeats.
	EXPECT_EQ(fly({false, false, false}), std::vector<std::string>{"sv_soccar_gravity 2147483647"});
	EXPECT_EQ(loadRelaxed(carControlState.airborneTicks), INT_MAX);
	EXPECT_EQ(fly({true}), std::vector<std::string>{"sv_soccar_gravity 650"});
}

TEST_F(DynamicGravity, NothingCountsWhileThePluginIsOff) {
	enable();
	storeRelaxed(settingsMirror.pluginEnabled, false);
	EXPECT_TRUE(fly({false, false}).empty());
	// With the plugin off, the count stays at 0.
	EXPECT_EQ(loadRelaxed(carControlState.airborneTicks), 0);
}

} // namespace
