#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

class ManualTransmission : public PluginFixture {
protected:
	void SetUp() override {
		PluginFixture::SetUp();
		storeRelaxed(settingsMirror.pluginEnabled, true);
		// Two reachable gears: the 0 entry ends the list.
		for (const char* line : {"brantel_manual_transmission_0 1500", "brantel_manual_transmission_1 2500",
				 "brantel_manual_transmission_2 0", "brantel_manual_transmission_3 3000"}) {
			console(line);
		}
		placeCar({});
		tick();
		takeCalls();
	}

	// Keys held during one tick; every other shift key is released.
	std::vector<int> shiftWith(const std::vector<std::vector<std::string>>& ticks) {
		std::vector<int> gears;
		for (const auto& held : ticks) {
			for (const char* key : {"Q", "E", "XboxTypeS_DPad_Down", "XboxTypeS_DPad_Up"}) {
				host.setKey(key, false);
			}
			for (const auto& key : held) {
				host.setKey(key, true);
			}
			tick();
			gears.push_back(loadRelaxed(carControlState.currentGear));
		}
		return gears;
	}
};

using Keys = std::vector<std::vector<std::string>>;

TEST_F(ManualTransmission, EachPressShiftsOnceWithinTheReachableGears) {
	EXPECT_EQ(shiftWith({{"Q"}, {"Q"}, {}, {"Q"}, {}, {"Q"}, {}, {"Q"}, {}}),
		(std::vector<int>{0, 0, 0, -1, -1, -2, -2, -2, -2}));
	EXPECT_EQ(shiftWith({{"E"}, {}, {"E"}, {}, {"E"}, {}, {"E"}, {}, {"E"}, {"E"}}),
		(std::vector<int>{-1, -1, 0, 0, 1, 1, 2, 2, 2, 2}));
}

TEST_F(ManualTransmission, PadButtonsShiftLikeTheKeys) {
	EXPECT_EQ(shiftWith({{"XboxTypeS_DPad_Up"}, {}, {"XboxTypeS_DPad_Down"}, {}, {"XboxTypeS_DPad_Down"}}),
		(std::vector<int>{2, 2, 1, 1, 0}));
}

TEST_F(ManualTransmission, DownWinsAndTheLatchWaitsForEveryKeyToBeUp) {
	EXPECT_EQ(shiftWith({{"Q", "E"}, {}, {"Q"}, {"Q", "E"}, {"E"}, {}, {"E"}}),
		(std::vector<int>{0, 0, -1, -1, -1, -1, 0}));
}

TEST_F(ManualTransmission, ShiftingWorksInTheAir) {
	setOnGround(false);
	EXPECT_EQ(shiftWith({{"E"}}), std::vector<int>{2});
	EXPECT_TRUE(argsOf(takeCalls(), "SetVelocity").empty());
}

TEST_F(ManualTransmission, UnresolvedKeysAreNeverPolled) {
	plugin().keyBindings.at("Q").nameIndex = 0;
	EXPECT_EQ(shiftWith({{"Q"}}), std::vector<int>{1});
	EXPECT_FALSE(plugin().keyBindings.at("Q").pressed);
}

TEST_F(ManualTransmission, OffTheKeysAreNotPolledAndTheLatchStays) {
	shiftWith({{"E"}});
	EXPECT_TRUE(plugin().keyBindings.at("E").pressed);
	console("brantel_manual_transmission_0 0");
	EXPECT_EQ(loadRelaxed(carControlState.currentGear), 1);
	EXPECT_EQ(shiftWith({{}, {"Q"}}), (std::vector<int>{1, 1}));
	EXPECT_TRUE(plugin().keyBindings.at("E").pressed);
	EXPECT_TRUE(loadRelaxed(carControlState.gearShiftLatched));
}

TEST_F(ManualTransmission, NothingIsPolledWhileThePluginIsOff) {
	storeRelaxed(settingsMirror.pluginEnabled, false);
	EXPECT_EQ(shiftWith({{"Q"}}), std::vector<int>{1});
	EXPECT_FALSE(plugin().keyBindings.at("Q").pressed);
	EXPECT_FALSE(loadRelaxed(carControlState.gearShiftLatched));
}

struct GearCase {
	const char* what;
	int gear;
	float multiplier;
	Vector velocity;
	float throttle;
	std::vector<Vector> written;
};

TEST_F(ManualTransmission, EachGearShapesTheSpeedTowardsItsTopSpeed) {
	const std::vector<GearCase> cases = {
		{"neutral holds the car", 0, 1.0f, {700, 50, 0}, 1.0f, {{0, 0, 0}}},
		{"neutral without throttle", 0, 1.0f, {700, 50, 0}, 0.0f, {{0, 0, 0}}},
		{"over the top speed, an eleventh off", 1, 1.0f, {2000, 0, 0}, 1.0f, {{1818.18176f, 0, 0}}},
		{"gain fading towards the top", 1, 2.0f, {750, 0, 0}, 1.0f, {{787.499939f, 0, 0}}},
		{"second gear, half throttle", 2, 1.5f, {600, 800, 0}, 0.5f, {{609, 812, 0}}},
		{"pushed over the top by its own gain", 1, 20.0f, {1490, 0, 0}, 1.0f, {{1371.70312f, 0, 0}}},
		{"released throttle, top not enforced", 1, 1.0f, {2000, 0, 0}, 0.0f, {}},
		{"forward gear cannot reverse", 1, 1.0f, {-300, 0, 0}, -1.0f, {{-300, 0, 0}, {0, 0, 0}}},
		{"forward gear braking forwards", 1, 1.0f, {300, 0, 0}, -1.0f, {}},
		{"reverse gear cannot drive forwards", -1, 1.0f, {300, 0, 0}, 1.0f, {{300, 0, 0}, {0, 0, 0}}},
		{"reverse gear over its top speed", -1, 1.0f, {-2000, 0, 0}, -1.0f, {{-1818.18176f, 0, 0}}},
	};
	// The base-speed step shares the multiplier; with a limit of 1 its factor
	// is exactly 1, so the transmission sees the velocity as placed.
	storeRelaxed(settingsMirror.baseSpeedLimit, 1);
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		storeRelaxed(carControlState.currentGear, c.gear);
		storeRelaxed(settingsMirror.baseSpeedMultiplier, c.multiplier);
		CarSetup car;
		car.velocity = c.velocity;
		car.throttle = c.throttle;
		placeCar(car);
		tick();
		const auto calls = takeCalls();
		const auto written = argsOf(calls, "SetVelocity");
		// With a multiplier other than 1 the base-speed step writes first; only
		// the transmission's own writes are compared.
		ASSERT_GE(written.size(), c.written.size());
		const std::size_t first = written.size() - c.written.size();
		for (std::size_t i = 0; i < c.written.size(); ++i) {
			EXPECT_EQ(traced(written[first + i][0][0]), c.written[i].X);
			EXPECT_EQ(traced(written[first + i][0][1]), c.written[i].Y);
			EXPECT_EQ(traced(written[first + i][0][2]), c.written[i].Z);
		}
		if (c.multiplier == 1.0f) {
			EXPECT_EQ(written.size(), c.written.size());
		}
	}
}

TEST_F(ManualTransmission, InTheAirTheGearLeavesTheSpeedAlone) {
	storeRelaxed(carControlState.currentGear, 0);
	CarSetup car;
	car.velocity = {700, 0, 300};
	car.onGround = false;
	car.throttle = 1.0f;
	placeCar(car);
	tick();
	EXPECT_TRUE(argsOf(takeCalls(), "SetVelocity").empty());
}

} // namespace
