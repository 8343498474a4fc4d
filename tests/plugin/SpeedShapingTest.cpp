#include <optional>
#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

// Each case: one tick with only the step under test switched on; the
// velocity the step wrote, or none. Expected floats are the formulas worked
// out in single precision.
struct ShapingCase {
	const char* what;
	float multiplier;
	Vector velocity;
	float throttle;
	bool boost = false;
	bool onGround = true;
	std::optional<Vector> written;
};

class SpeedShaping : public PluginFixture {
protected:
	void SetUp() override {
		PluginFixture::SetUp();
		storeRelaxed(settingsMirror.pluginEnabled, true);
		placeCar({});
		tick();
		takeCalls();
	}

	void check(const ShapingCase& c) {
		SCOPED_TRACE(c.what);
		const auto written = argsAfterTick(
			{.velocity = c.velocity, .onGround = c.onGround, .throttle = c.throttle, .boost = c.boost}, "SetVelocity");
		if (!c.written) {
			EXPECT_TRUE(written.empty());
			return;
		}
		EXPECT_TRUE(oneCallWith(written, *c.written));
	}
};

TEST_F(SpeedShaping, BaseSpeedFadesTowardsItsLimit) {
	storeRelaxed(settingsMirror.baseSpeedLimit, 1800);
	const std::vector<ShapingCase> cases = {
		{"gain of a half at half the limit", 2.0f, {900, 0, 0}, 1.0f, false, true, Vector{944.999939f, 0, 0}},
		{"half throttle, half the gain", 2.0f, {900, 0, 0}, 0.5f, false, true, Vector{922.5f, 0, 0}},
		{"multiplier below 1 slows", 0.5f, {900, 0, 0}, 1.0f, false, true, Vector{877.5f, 0, 0}},
		{"reversing gains as well", 2.0f, {-900, 0, 0}, -1.0f, false, true, Vector{-944.999939f, 0, 0}},
		{"full speed, not forward speed", 1.5f, {300, 400, 0}, 0.75f, false, true,
			Vector{308.124969f, 410.833313f, 0}},
		{"at the limit: factor 1", 2.0f, {1800, 0, 0}, 1.0f, false, true, Vector{1800, 0, 0}},
		{"above the limit backwards: factor 1", 2.0f, {-2000, 0, 0}, -1.0f, false, true, Vector{-2000, 0, 0}},
		{"boost held", 2.0f, {900, 0, 0}, 1.0f, true, true, std::nullopt},
		{"in the air", 2.0f, {900, 0, 0}, 1.0f, false, false, std::nullopt},
		{"no throttle", 2.0f, {900, 0, 0}, 0.0f, false, true, std::nullopt},
		{"braking is not accelerating", 2.0f, {900, 0, 0}, -1.0f, false, true, std::nullopt},
		{"no forward speed", 2.0f, {0, 900, 0}, 1.0f, false, true, std::nullopt},
		{"multiplier 1 is off", 1.0f, {900, 0, 0}, 1.0f, false, true, std::nullopt},
	};
	for (const auto& c : cases) {
		storeRelaxed(settingsMirror.baseSpeedMultiplier, c.multiplier);
		check(c);
	}
}

TEST_F(SpeedShaping, InfiniteLimitGivesAConstantGain) {
	storeRelaxed(settingsMirror.infiniteBaseSpeedLimitEnabled, true);
	const std::vector<ShapingCase> cases = {
		{"double at full throttle", 2.0f, {900, 0, 0}, 1.0f, false, true, Vector{1800, 0, 0}},
		{"a quarter at half throttle", 1.5f, {900, 0, 0}, 0.5f, false, true, Vector{1125, 0, 0}},
		{"halved", 0.5f, {900, 0, 0}, 1.0f, false, true, Vector{450, 0, 0}},
		{"far above any limit", 2.0f, {-5000, 0, 0}, -1.0f, false, true, Vector{-10000, 0, 0}},
	};
	for (const auto& c : cases) {
		storeRelaxed(settingsMirror.baseSpeedMultiplier, c.multiplier);
		check(c);
	}
}

TEST_F(SpeedShaping, BrakingDividesTheVelocityWhileTheThrottleOpposesTheMotion) {
	const std::vector<ShapingCase> cases = {
		{"halves at full brake", 2.0f, {900, 0, 0}, -1.0f, false, true, Vector{450, 0, 0}},
		{"half brake of 3", 3.0f, {900, 0, 0}, -0.5f, false, true, Vector{450, 0, 0}},
		{"rolling backwards, throttle forwards", 1.5f, {-300, -400, 0}, 0.25f, false, true,
			Vector{-266.666656f, -355.555542f, 0}},
		{"boost does not matter", 2.0f, {900, 0, 0}, -1.0f, true, true, Vector{450, 0, 0}},
		{"in the air", 2.0f, {900, 0, 0}, -1.0f, false, false, std::nullopt},
		{"accelerating", 2.0f, {900, 0, 0}, 1.0f, false, true, std::nullopt},
		{"no throttle", 2.0f, {900, 0, 0}, 0.0f, false, true, std::nullopt},
		{"multiplier 1 is off", 1.0f, {900, 0, 0}, -1.0f, false, true, std::nullopt},
	};
	for (const auto& c : cases) {
		storeRelaxed(settingsMirror.brakingForceMultiplier, c.multiplier);
		check(c);
	}
}

TEST_F(SpeedShaping, NothingMovesWhileThePluginIsOffOnlineOrWithoutACar) {
	storeRelaxed(settingsMirror.baseSpeedMultiplier, 2.0f);
	storeRelaxed(settingsMirror.pluginEnabled, false);
	check({"plug-in off", 2.0f, {900, 0, 0}, 1.0f, false, true, std::nullopt});

	storeRelaxed(settingsMirror.pluginEnabled, true);
	host.setPlace(sim::Place::Online);
	check({"online", 2.0f, {900, 0, 0}, 1.0f, false, true, std::nullopt});

	host.setPlace(sim::Place::Freeplay);
	host.changeWorld([&](auto& arena) {
		arena.addCar({500, 0, 17}).velocity = {900, 0, 0};
	});
	tick();
	EXPECT_TRUE(argsOf(takeCalls(), "SetVelocity").empty()) << "no local car";
}

// The event names no car: raised for every car, each time the local car is
// the one changed.
TEST_F(SpeedShaping, EveryCarsEventActsOnTheLocalCar) {
	storeRelaxed(settingsMirror.baseSpeedMultiplier, 2.0f);
	CarSetup car;
	car.velocity = {900, 0, 0};
	car.throttle = 1.0f;
	placeCar(car);
	std::uint32_t other = 0;
	host.changeWorld([&](auto& arena) {
		auto& added = arena.addCar({500, 0, 17});
		added.velocity = {300, 0, 0};
		added.controls.throttle = 1.0f;
		other = added.id;
	});
	tick();
	const auto written = argsOf(takeCalls(), "SetVelocity");
	ASSERT_EQ(written.size(), 2u);
	EXPECT_EQ(traced(written[0][0][0]), 944.999939f);
	EXPECT_GT(traced(written[1][0][0]), 944.999939f);
	host.withWorld([&](auto& arena) {
		EXPECT_EQ(arena.car(other)->velocity.x, 300.0f);
	});
}

// Base speed scales first, then the cruise mode sets the length.
TEST_F(SpeedShaping, StepsCompoundInTheirFixedOrder) {
	storeRelaxed(settingsMirror.baseSpeedMultiplier, 2.0f);
	storeRelaxed(settingsMirror.autoAcceleration, 1000);
	storeRelaxed(carControlState.autoAccelerationState, 2);
	storeRelaxed(settingsMirror.brakingForceMultiplier, 2.0f);
	CarSetup car;
	car.velocity = {900, 0, 0};
	car.throttle = 1.0f;
	placeCar(car);
	tick();
	const auto written = argsOf(takeCalls(), "SetVelocity");
	ASSERT_EQ(written.size(), 2u);
	EXPECT_EQ(traced(written[0][0][0]), 944.999939f);
	// 944.999939 * (1000 / 944.999939) in single precision.
	EXPECT_EQ(traced(written[1][0][0]), 999.999939f);
	EXPECT_EQ(carVelocity().X, 999.999939f);
}

// A velocity the host refuses (not a finite number) does not become what the
// next step sees: it goes on from the velocity the car kept.
TEST_F(SpeedShaping, AStepAfterARefusedVelocitySeesTheVelocityTheCarKept) {
	storeRelaxed(settingsMirror.baseSpeedMultiplier, 3e38f);
	storeRelaxed(settingsMirror.infiniteBaseSpeedLimitEnabled, true);
	storeRelaxed(settingsMirror.autoAcceleration, 1200);
	storeRelaxed(carControlState.autoAccelerationState, 2);
	CarSetup car;
	car.velocity = {1000, 0, 0};
	car.throttle = 1.0f;
	placeCar(car);
	const int refusedBefore = host.refusedValueCount();
	tick();
	const auto written = argsOf(takeCalls(), "SetVelocity");
	ASSERT_EQ(written.size(), 2u);
	EXPECT_EQ(written[0][0][0], "inf");
	EXPECT_EQ(host.refusedValueCount(), refusedBefore + 1);
	EXPECT_EQ(traced(written[1][0][0]), 1200.0f);
	EXPECT_EQ(carVelocity().X, 1200.0f);
}

} // namespace
