/*
 * Drives the auto-acceleration step tick by tick and checks it three ways: the mode read from
 * carControlState, the target read from settingsMirror and from its console setting, and the
 * SetVelocity calls captured from the trace. The AutoAcceleration fixture starts each test with
 * the plug-in on, a target of 1000 and a car moving at 500 along x, with setup calls discarded.
 * AutoAccelerationOn adds a boost press and release, so the mode is already On. The cases show a
 * release finishing each toggle, throttle moving the target one step per tick, and the target held
 * between 0 and INT_MAX.
 */
#include <climits>
#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

class AutoAcceleration : public PluginFixture {
protected:
	// The plug-in is switched on through the mirror, not the console. The tick and takeCalls after
	// placing the car keep setup's calls out of every test's captured list.
	void SetUp() override {
		PluginFixture::SetUp();
		storeRelaxed(settingsMirror.pluginEnabled, true);
		console("brantel_auto_acceleration 1000");
		CarSetup car;
		car.velocity = {500, 0, 0};
		placeCar(car);
		tick();
		takeCalls();
	}

	// boost has no default, so a brace list such as {true} sets boost alone and leaves jump off
	// and throttle at 0.
	struct Input {
		bool boost;
		bool jump = false;
		float throttle = 0.0f;
	};
	// The state after each tick of the sequence.
	std::vector<int> drive(const std::vector<Input>& inputs) {
		std::vector<int> states;
		for (const auto& input : inputs) {
			setControls(input.throttle, input.boost, input.jump);
			tick();
			// The mode is read after the tick, so entry i is the mode that input i produced.
			states.push_back(loadRelaxed(carControlState.autoAccelerationState));
		}
		return states;
	}
	std::string targetSetting() { return host.variables().value(*host.variables().find("brantel_auto_acceleration")); }
	// takeCalls empties the capture, so each call sees only the velocities written since the
	// previous take.
	std::vector<nlohmann::json> velocitiesWritten() { return argsOf(takeCalls(), "SetVelocity"); }
};

// Short aliases for the four modes, so that expected sequences fit on a line.
constexpr int Off = AutoAccelerationOff;
constexpr int TurningOn = AutoAccelerationTurningOn;
constexpr int On = AutoAccelerationOn;
constexpr int TurningOff = AutoAccelerationTurningOff;

// A press moves Off to TurningOn, and the release finishes it at On. The next press gives
// TurningOff and its release gives Off. Holding or idling keeps the current mode.
TEST_F(AutoAcceleration, BoostTogglesTheModeOnRelease) {
	EXPECT_EQ(drive({{true}, {true}, {false}, {false}, {true}, {true}, {false}, {false}}),
		(std::vector<int>{TurningOn, TurningOn, On, On, TurningOff, TurningOff, Off, Off}));
}

// Velocity is reset to 500 before each tick so that a write is visible. Only the On tick and the
// TurningOff tick after it write, and each writes the target of 1000.
TEST_F(AutoAcceleration, SpeedIsHeldOnlyWhileOnOrTurningOff) {
	const std::vector<std::pair<Input, bool>> ticks = {
		{{true}, false}, {{false}, true}, {{true}, true}, {{false}, false}, {{false}, false}};
	for (const auto& [input, held] : ticks) {
		setControls(input.throttle, input.boost);
		host.withLocalCar([&](auto& car) {
			car.velocity = {500, 0, 0};
		});
		tick();
		const auto written = velocitiesWritten();
		EXPECT_EQ(written.size(), held ? 1u : 0u);
		if (held && !written.empty()) {
			// written[0][0][0] is the x of the first call's first argument. The car moves along
			// +x, so x carries the whole target.
			EXPECT_EQ(traced(written[0][0][0]), 1000.0f);
		}
	}
}

// Here boost and jump together start a toggle, and boost alone does nothing. The toggle completes
// only once both are released, as ticks three and seven show.
TEST_F(AutoAcceleration, KeyboardAndMouseInTheAirTogglesWithBoostAndJump) {
	console("brantel_auto_acceleration_keyboard_mouse_enabled 1");
	console("brantel_auto_acceleration_fly_mode_enabled 1");
	setOnGround(false);
	EXPECT_EQ(drive({{true, false}, {true, true}, {true, false}, {false, false}, {false, true}, {true, true},
				  {false, true}, {false, false}}),
		(std::vector<int>{Off, TurningOn, TurningOn, On, On, TurningOff, TurningOff, Off}));
}

TEST_F(AutoAcceleration, KeyboardAndMouseOnTheGroundUsesBoost) {
	console("brantel_auto_acceleration_keyboard_mouse_enabled 1");
	EXPECT_EQ(drive({{true, true}, {false, false}}), (std::vector<int>{TurningOn, On}));
}

// Throttle 1 with a step of 10 would raise the target, yet the mode, the target and the velocity
// all stay untouched.
TEST_F(AutoAcceleration, KeyboardAndMouseInTheAirWithoutFlyModeChangesNothing) {
	console("brantel_auto_acceleration_keyboard_mouse_enabled 1");
	console("brantel_auto_acceleration_addition_subtraction 10");
	setOnGround(false);
	EXPECT_EQ(drive({{true, true, 1.0f}, {false, false, 1.0f}}), (std::vector<int>{Off, Off}));
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 1000);
	EXPECT_TRUE(velocitiesWritten().empty());
}

TEST_F(AutoAcceleration, ThrottleRaisesAndLowersTheTargetEveryTick) {
	console("brantel_auto_acceleration_addition_subtraction 10");
	drive({{true}, {false}});
	ASSERT_EQ(loadRelaxed(carControlState.autoAccelerationState), On);
	const int afterToggle = loadRelaxed(settingsMirror.autoAcceleration);
	EXPECT_EQ(afterToggle, 1000);
	// Each tick with positive throttle adds one full step, even at 0.5: 1000 + 3 × 10 = 1030.
	// Throttle -1 then takes one step off.
	drive({{false, false, 1.0f}, {false, false, 1.0f}, {false, false, 0.5f}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 1030);
	EXPECT_EQ(targetSetting(), "1030");
	drive({{false, false, -1.0f}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 1020);
	EXPECT_EQ(targetSetting(), "1020");
	// Boost held (turning off) does not adjust.
	drive({{true, false, 1.0f}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 1020);
}

TEST_F(AutoAcceleration, TargetLoweredToZeroSwitchesTheModeOff) {
	console("brantel_auto_acceleration 20");
	console("brantel_auto_acceleration_addition_subtraction 10");
	drive({{true}, {false}});
	// 20 - 10 = 10 keeps the mode On. The second step reaches 0 and switches the mode Off.
	EXPECT_EQ(drive({{false, false, -1.0f}, {false, false, -1.0f}}), (std::vector<int>{On, Off}));
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 0);
	EXPECT_EQ(targetSetting(), "0");
}

TEST_F(AutoAcceleration, TargetLoweredBelowZeroIsClampedByTheSetting) {
	console("brantel_auto_acceleration 5");
	console("brantel_auto_acceleration_addition_subtraction 10");
	drive({{true}, {false}});
	// 5 - 10 would give -5. Instead the target ends at 0, and the mode goes Off as it does when
	// lowered exactly to zero.
	drive({{false, false, -1.0f}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 0);
	EXPECT_EQ(loadRelaxed(carControlState.autoAccelerationState), Off);
}

TEST_F(AutoAcceleration, TargetRaisedPastTheIntegerRangeStaysAtItsTop) {
	console("brantel_auto_acceleration_addition_subtraction 10");
	drive({{true}, {false}});
	// The value is written straight into the mirror. Adding the step of 10 would overflow, so the
	// target stops at INT_MAX in both the mirror and the setting's text.
	storeRelaxed(settingsMirror.autoAcceleration, INT_MAX - 5);
	drive({{false, false, 1.0f}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), INT_MAX);
	EXPECT_EQ(targetSetting(), "2147483647");
}

// In this scheme boost raises the target by one step per tick even while toggling on, so two ticks
// give 1020. Jump alone then lowers it to 1010.
TEST_F(AutoAcceleration, BoostAndJumpSchemeRaisesWithBoostEvenWhileToggling) {
	console("brantel_auto_acceleration_keyboard_mouse_enabled 1");
	console("brantel_auto_acceleration_fly_mode_enabled 1");
	console("brantel_auto_acceleration_addition_subtraction 10");
	setOnGround(false);
	drive({{true, true}, {true, true}, {false, false}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 1020);
	drive({{false, true}});
	EXPECT_EQ(loadRelaxed(settingsMirror.autoAcceleration), 1010);
}

// Each test here starts with the mode On and the toggle's calls discarded.
class AutoAccelerationOn : public AutoAcceleration {
protected:
	void SetUp() override {
		AutoAcceleration::SetUp();
		drive({{true}, {false}});
		takeCalls();
	}
	// Rotation is given in units where, per the nose-direction case, 16384 is a quarter turn.
	void place(Vector velocity, bool onGround, float throttle, float pitchUnits = 0, float yawUnits = 0) {
		CarSetup car;
		car.velocity = velocity;
		car.onGround = onGround;
		car.throttle = throttle;
		car.pitchUnits = pitchUnits;
		car.yawUnits = yawUnits;
		placeCar(car);
	}
};

// The written velocity keeps its direction and takes length 1000. (300,400,0) has length 500 and
// doubles; (0,0,2000) is halved.
TEST_F(AutoAccelerationOn, MovingCarKeepsItsDirectionAtTheTargetSpeed) {
	const std::vector<std::pair<Vector, Vector>> cases = {
		{{300, 400, 0}, {600, 800, 0}},
		{{-600, 0, 0}, {-1000, 0, 0}},
		{{0, 0, 2000}, {0, 0, 1000}},
	};
	for (const auto& [before, after] : cases) {
		place(before, true, 0.0f);
		tick();
		EXPECT_TRUE(oneCallWith(velocitiesWritten(), after));
	}
}

// At 0.5 the car counts as at rest. The first write has length 10 along the nose, signed by
// throttle, and the second write sets the full target.
TEST_F(AutoAccelerationOn, CarAtRestStartsAlongItsNoseThenReachesTheTarget) {
	for (float throttle : {1.0f, -1.0f}) {
		SCOPED_TRACE(throttle);
		place({0.5f, 0, 0}, true, throttle);
		tick();
		const auto written = velocitiesWritten();
		ASSERT_EQ(written.size(), 2u);
		EXPECT_EQ(traced(written[0][0][0]), 10.0f * throttle);
		EXPECT_EQ(traced(written[1][0][0]), 1000.0f * throttle);
		EXPECT_EQ(traced(written[1][0][1]), 0.0f);
	}
}

// 8192 units is an eighth turn, or 45 degrees. The first write of length 10 therefore gives 10 ×
// cos 45° ≈ 7.071 on both y and z.
TEST_F(AutoAccelerationOn, NoseDirectionFollowsPitchAndYaw) {
	// A quarter turn of yaw points the nose along +y; an eighth of pitch up
	// splits it between y and z.
	place({0, 0, 0}, true, 1.0f, 8192, 16384);
	tick();
	const auto written = velocitiesWritten();
	ASSERT_EQ(written.size(), 2u);
	EXPECT_NEAR(traced(written[0][0][0]), 0.0f, 1e-4f);
	EXPECT_NEAR(traced(written[0][0][1]), 7.0710678f, 1e-4f);
	EXPECT_NEAR(traced(written[0][0][2]), 7.0710678f, 1e-4f);
}

// Without fly mode nothing is written in the air. With fly mode the velocity is set to 1000 along
// the nose, and the z of 300 is dropped rather than the direction kept.
TEST_F(AutoAccelerationOn, FlyModeSendsTheCarAlongItsNoseInTheAir) {
	place({200, 0, 300}, false, 0.0f);
	tick();
	EXPECT_TRUE(velocitiesWritten().empty());

	console("brantel_auto_acceleration_fly_mode_enabled 1");
	place({200, 0, 300}, false, 0.0f);
	tick();
	auto written = velocitiesWritten();
	ASSERT_EQ(written.size(), 1u);
	EXPECT_EQ(traced(written[0][0][0]), 1000.0f);
	EXPECT_EQ(traced(written[0][0][2]), 0.0f);

	// Flying backwards.
	place({-200, 0, 300}, false, 0.0f);
	// Moving against the nose gives -1000 on x.
	tick();
	written = velocitiesWritten();
	ASSERT_EQ(written.size(), 1u);
	EXPECT_EQ(traced(written[0][0][0]), -1000.0f);
}

// A zero target while the mode is On writes nothing and turns the mode Off.
TEST_F(AutoAccelerationOn, TargetZeroStopsTheStepEntirely) {
	console("brantel_auto_acceleration 0");
	place({300, 400, 0}, true, 1.0f);
	tick();
	EXPECT_TRUE(velocitiesWritten().empty());
	EXPECT_EQ(loadRelaxed(carControlState.autoAccelerationState), Off);
}

} // namespace
