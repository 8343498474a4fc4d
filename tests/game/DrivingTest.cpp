#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/CarFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::forwardOf;
using sim::game::testing::OneCar;
using sim::game::testing::speedOf;

namespace {

constexpr float kTick = 1.0f / 120.0f;

TEST(Suspension, TheCarRestsOnItsWheelsAtTheMeasuredHeight) {
	OneCar game;
	game.tick(2 * 120);
	EXPECT_NEAR(game.car().location.z, 17.01f, 0.05f);
	EXPECT_EQ(game.car().wheelsTouching, 4);
	EXPECT_TRUE(game.car().onGround);
	const Vec3 rested = game.car().location;
	game.tick(5 * 120);
	EXPECT_LT(speedOf(game.car()), 1.0f);
	EXPECT_NEAR(game.car().location.z, rested.z, 0.01f);
	EXPECT_NEAR(game.car().location.x, rested.x, 0.01f);
	// Nearly level: the springs carry the weight on both axles alike.
	EXPECT_LT(std::fabs(carAxes(game.car()).forward.z), 0.02f);
}

TEST(Suspension, ACarDroppedFromAboveLandsAndSettlesOnItsWheels) {
	OneCar game;
	game.car().location.z = 300.0f;
	game.tick();
	EXPECT_EQ(game.car().wheelsTouching, 0);
	EXPECT_FALSE(game.car().onGround);
	game.tick(3 * 120);
	EXPECT_EQ(game.car().wheelsTouching, 4);
	EXPECT_NEAR(game.car().location.z, 17.01f, 0.1f);
	EXPECT_GT(carAxes(game.car()).up.z, 0.999f);
}

struct ReachCase {
	float throttle;
	float speed;
	float seconds; // the throttle curve's integral
};

class FullThrottle : public ::testing::TestWithParam<ReachCase> {};

TEST_P(FullThrottle, ReachesSpeedsOnTheThrottleCurve) {
	const ReachCase c = GetParam();
	OneCar game;
	game.settle();
	game.car().controls.throttle = c.throttle;
	const int ticks = game.ticksUntil([&](const CarState& car) { return std::fabs(forwardOf(car)) >= c.speed; }, 600);
	ASSERT_GT(ticks, 0);
	EXPECT_NEAR(static_cast<float>(ticks) * kTick, c.seconds, 0.03f) << c.speed;
	EXPECT_EQ(forwardOf(game.car()) > 0.0f, c.throttle > 0.0f);
	EXPECT_NEAR(game.car().location.y, 0.0f, 0.01f);
	EXPECT_TRUE(game.car().onGround);
}

// ln(1600 / (1600 - 1440/1400 v)) / (1440/1400) / |throttle|.
INSTANTIATE_TEST_SUITE_P(Curve, FullThrottle,
	::testing::Values(ReachCase{1.0f, 1000.0f, 1.00f}, ReachCase{1.0f, 1400.0f, 2.23f},
		ReachCase{-1.0f, 1000.0f, 1.00f}, ReachCase{0.5f, 700.0f, 1.17f}),
	[](const auto& row) {
		const ReachCase& c = row.param;
		return test_names::caseName("throttle " + test_names::number(c.throttle) + " to " + test_names::number(c.speed));
	});

TEST(FullThrottle, StartsAt1600AndNeverPasses1410) {
	OneCar game;
	game.settle();
	game.car().controls.throttle = 1.0f;
	game.tick();
	EXPECT_NEAR(forwardOf(game.car()) / kTick, 1600.0f, 16.0f);
	float top = 0.0f;
	for (int i = 0; i < 5 * 120; ++i) {
		game.tick();
		top = std::fmax(top, forwardOf(game.car()));
	}
	EXPECT_LE(top, 1410.0f);
	EXPECT_GT(top, 1405.0f);
}

struct StopCase {
	const char* name;
	float throttle;
	float seconds;
	float distance;
};

class Stopping : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stopping, From1410) {
	const StopCase c = GetParam();
	OneCar game;
	game.settle();
	game.car().velocity = {1410.0f, 0.0f, 0.0f};
	game.car().controls.throttle = c.throttle;
	const float from = game.car().location.x;
	const int ticks = game.ticksUntil([](const CarState& car) { return forwardOf(car) < 1.0f; }, 600);
	ASSERT_GT(ticks, 0) << c.name;
	EXPECT_NEAR(static_cast<float>(ticks) * kTick, c.seconds, 2.5f * kTick) << c.name;
	EXPECT_NEAR(game.car().location.x - from, c.distance, 0.03f * c.distance) << c.name;
	// Without the pedal the car stays stopped; with it held it reverses.
	game.tick(60);
	if (c.throttle == 0.0f) {
		EXPECT_LT(speedOf(game.car()), 1.0f) << c.name;
	} else {
		EXPECT_LT(forwardOf(game.car()), -100.0f) << c.name;
	}
}

// Braking: 1410 / 3500 s over 1410² / 7000 uu. Coasting: 525 uu/s² down to
// 25 uu/s (2.64 s, 1893 uu), then braked to a stop.
INSTANTIATE_TEST_SUITE_P(Pedal, Stopping,
	::testing::Values(StopCase{"brake", -1.0f, 0.40f, 284.0f}, StopCase{"coast", 0.0f, 2.65f, 1894.0f}),
	test_names::ByName());

struct TurnCase {
	float speed;
	float radius; // the measured curvature's inverse, at that speed
	float tolerance; // share of the radius
};

class FullLock : public ::testing::TestWithParam<TurnCase> {};

// Below the throttle's top speed a light pedal keeps the speed nearly as it
// is; above it boost pushes against the top speed, set to the speed.
TEST_P(FullLock, TurnsOnTheMeasuredRadius) {
	const TurnCase c = GetParam();
	OneCar game;
	game.car().location = {0.0f, 0.0f, 17.0f};
	game.settle();
	const bool fast = c.speed > 1000.0f;
	game.rules.maxSpeed = fast ? c.speed : 2300.0f;
	game.car().velocity = {c.speed, 0.0f, 0.0f};
	game.car().boost = 100.0f;
	game.car().controls = {fast ? 1.0f : 0.02f, 1.0f, 0, 0, 0, false, c.speed > 1400.0f, false};
	game.tick(30);
	const float speed = speedOf(game.car());
	const float radius = speed / game.car().angularVelocity.z;
	EXPECT_NEAR(radius, c.radius, c.tolerance * c.radius) << c.speed;
	EXPECT_EQ(game.car().wheelsTouching, 4);
	// It goes nearly where it points: the turn about the back axle, which lies
	// 33.75 uu behind the centre of mass, and the slip the tyres leave each tick.
	const Vec3 nose = carAxes(game.car()).forward;
	const float drift = std::acos(std::fmin(dot(normalized(game.car().velocity), nose), 1.0f));
	EXPECT_LT(drift, std::atan(33.75f / radius) + 0.05f) << c.speed;
}

INSTANTIATE_TEST_SUITE_P(Speeds, FullLock,
	::testing::Values(TurnCase{50.0f, 151.4f, 0.05f}, TurnCase{500.0f, 251.3f, 0.05f}, TurnCase{1000.0f, 425.5f, 0.1f},
		TurnCase{1500.0f, 727.0f, 0.12f}, TurnCase{1750.0f, 909.0f, 0.12f}, TurnCase{2300.0f, 1136.0f, 0.2f}),
	[](const auto& row) { return "at_" + test_names::caseName(test_names::number(row.param.speed)); });

TEST(Steering, BackwardsTheSteerTurnsTheOtherWay) {
	OneCar game;
	game.settle();
	game.car().controls.throttle = -1.0f;
	game.car().controls.steer = 1.0f;
	game.tick(60);
	EXPECT_LT(forwardOf(game.car()), -300.0f);
	EXPECT_LT(game.car().angularVelocity.z, -0.5f);
}

TEST(Steering, APositiveSteerTurnsTowardsPlusY) {
	OneCar game;
	game.settle();
	game.car().controls.throttle = 1.0f;
	game.car().controls.steer = 0.5f;
	game.tick(60);
	EXPECT_GT(game.car().angularVelocity.z, 0.5f);
	EXPECT_GT(game.car().location.y, 5.0f);
}

// Sideways slip at speed: the tyres take it out, each wheel a part of it a
// tick, so that a quarter of a second leaves little of it; with the
// handbrake held they let the car slide on.
TEST(Tyres, GripStopsASlideAndTheHandbrakeLetsItGo) {
	float sideAfter[2][2];
	for (int held = 0; held < 2; ++held) {
		OneCar game;
		game.settle();
		game.car().memory.handbrake = static_cast<float>(held);
		game.car().controls.handbrake = held == 1;
		game.car().velocity = {1000.0f, 600.0f, 0.0f};
		game.tick();
		sideAfter[held][0] = game.car().velocity.y;
		game.tick(29);
		sideAfter[held][1] = game.car().velocity.y;
	}
	// Not all of it in one tick, nor none: each wheel takes about a tenth of its own.
	EXPECT_GT(sideAfter[0][0], 400.0f);
	EXPECT_LT(sideAfter[0][0], 590.0f);
	EXPECT_LT(std::fabs(sideAfter[0][1]), 60.0f);
	EXPECT_GT(sideAfter[1][1], 300.0f);
}

TEST(Tyres, TheHandbrakeRisesFastAndFallsSlowly) {
	OneCar game;
	game.settle();
	game.car().controls.handbrake = true;
	game.tick(12);
	EXPECT_NEAR(game.car().memory.handbrake, 0.5f, 1e-4f);
	game.tick(12);
	EXPECT_EQ(game.car().memory.handbrake, 1.0f);
	game.car().controls.handbrake = false;
	game.tick(30);
	EXPECT_NEAR(game.car().memory.handbrake, 0.5f, 1e-4f);
}

} // namespace
