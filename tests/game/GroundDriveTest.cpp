/*
 * Drives the lone car of OneCarArena on the floor and checks its speed against the figures of the
 * driving model: the throttle curve from rest and its level-off near 1410, braking at 3500 and
 * coasting at 525 uu/s², boost at 991.667 times the rules' modifier, and the rules' top speed.
 * Each test sets controls or velocity, steps whole ticks, and compares speed or distance with a
 * closed-form value, allowing about one tick of slack for the stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/GameFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::OneCarArena;
using sim::game::testing::speedOf;

namespace {

// One step in seconds, matching the 120 ticks per second that the tick counts below assume.
constexpr double kTick = 1.0 / 120.0;

// Time to reach `speed` from rest on the first segment of the throttle curve
// (1600 at 0 falling linearly by 1440 per 1400 uu/s), scaled by the throttle:
// the integral of dv / (t × a(v)).
double secondsToReach(double speed, double throttle) {
	const double slope = 1440.0 / 1400.0;
	// Solving dv/dt = throttle × (1600 − slope·v) for t. For example, 1400 at full throttle gives
	// ln(1600/160)/1.0286 ≈ 2.24 s, about 269 ticks, and 700 gives ln(1600/880)/1.0286 ≈ 0.58 s.
	// The result grows without bound as the speed nears 1600/slope ≈ 1556.
	return std::log(1600.0 / (1600.0 - slope * speed)) / slope / throttle;
}

struct AccelerationCase {
	float throttle;
	float targetSpeed;
};

void PrintTo(const AccelerationCase& c, std::ostream* out) {
	*out << "throttle " << c.throttle << " up to " << c.targetSpeed << " uu/s";
}

class AccelerationFromRest : public ::testing::TestWithParam<AccelerationCase> {};

TEST_P(AccelerationFromRest, TakesTheIntegralOfTheThrottleCurve) {
	const AccelerationCase c = GetParam();
	OneCarArena game;
	game.car().controls.throttle = c.throttle;
	// Compares magnitudes, so the reverse case stops at forward speed −1000. The 2000-tick limit
	// covers the slowest case, half throttle to 1400, at about 4.48 s or 537 ticks.
	const int ticks = game.ticksUntil(
		[&](const CarState& car) { return std::fabs(forwardSpeed(car)) >= c.targetSpeed; }, 2000);
	ASSERT_GT(ticks, 0);
	const double expected = secondsToReach(c.targetSpeed, std::fabs(c.throttle));
	// One tick either way for the stepping.
	EXPECT_NEAR(ticks * kTick, expected, 1.5 * kTick);
	// Reversing goes backwards, forwards goes forwards.
	EXPECT_EQ(forwardSpeed(game.car()) > 0, c.throttle > 0);
	EXPECT_TRUE(game.car().onGround);
}

INSTANTIATE_TEST_SUITE_P(Throttle, AccelerationFromRest,
	::testing::Values(AccelerationCase{1.0f, 1400.0f}, AccelerationCase{1.0f, 700.0f},
		AccelerationCase{0.5f, 1400.0f}, AccelerationCase{-1.0f, 1000.0f}),
	[](const auto& test) {
		return test_names::caseName("throttle " + test_names::number(test.param.throttle) + " to "
			+ test_names::number(test.param.targetSpeed));
	});

TEST(GroundDrive, ThrottleAloneLevelsOffAt1410) {
	OneCarArena game;
	game.car().controls.throttle = 1.0f;
	// Four seconds is well past the 2.24 s the curve needs to reach 1400.
	game.tick(120 * 4);
	EXPECT_LE(forwardSpeed(game.car()), 1410.5f);
	EXPECT_GE(forwardSpeed(game.car()), 1405.0f);
}

struct DecelerationCase {
	const char* name;
	float startForwardSpeed;
	float throttle;
	bool boost;
	float deceleration; // uu/s², against the motion
};

void PrintTo(const DecelerationCase& c, std::ostream* out) {
	*out << c.name;
}

class DecelerationOnGround : public ::testing::TestWithParam<DecelerationCase> {};

TEST_P(DecelerationOnGround, SlowsAtTheFigureAndStopsAtRest) {
	const DecelerationCase c = GetParam();
	OneCarArena game;
	game.car().velocity = {c.startForwardSpeed, 0.0f, 0.0f};
	game.car().controls.throttle = c.throttle;
	game.car().controls.boost = c.boost;
	game.tick(24); // 0.2 s
	// Over 0.2 s, braking from 1400 expects 700, coasting from 1000 expects 895, and boosting
	// against −1500 expects 1500 − 4491.667 × 0.2 ≈ 601.7. speedOf is a magnitude, so the
	// direction does not enter.
	const float expected = std::fabs(c.startForwardSpeed) - c.deceleration * 0.2f;
	EXPECT_NEAR(speedOf(game.car()), expected, 0.5f) << c.name;

	// Five more seconds is far longer than the ≤1.9 s that 525 uu/s² needs to stop from 1000, so
	// any speed left means the car rolled past zero.
	if (c.throttle == 0.0f) {
		// Coasting ends at rest, not rolling the other way.
		game.tick(120 * 5);
		EXPECT_EQ(speedOf(game.car()), 0.0f) << c.name;
	}
}

INSTANTIATE_TEST_SUITE_P(Figures, DecelerationOnGround,
	::testing::Values(DecelerationCase{"brake forwards", 1400.0f, -1.0f, false, 3500.0f},
		DecelerationCase{"brake backwards", -1000.0f, 1.0f, false, 3500.0f},
		DecelerationCase{"half brake still brakes fully", 1400.0f, -0.5f, false, 3500.0f},
		DecelerationCase{"coast forwards", 1000.0f, 0.0f, false, 525.0f},
		DecelerationCase{"coast backwards", -800.0f, 0.0f, false, 525.0f},
		DecelerationCase{"boost against the motion brakes and pushes", -1500.0f, 0.0f, true, 3500.0f + 991.667f}),
	test_names::ByName());

TEST(GroundDrive, BrakingStopsWithinTheStoppingDistance) {
	OneCarArena game;
	game.car().velocity = {1400.0f, 0.0f, 0.0f};
	game.car().controls.throttle = -1.0f;
	const int ticks = game.ticksUntil([](const CarState& car) { return forwardSpeed(car) <= 0.0f; }, 500);
	// 1400 / 3500 s and 1400² / (2 × 3500) uu.
	EXPECT_NEAR(ticks * kTick, 0.4, 1.5 * kTick);
	// Braking covers 280 uu from the start at −3000. The 6 uu allow for about half a tick of
	// travel at 1400 uu/s.
	EXPECT_NEAR(game.car().location.x, -3000.0f + 280.0f, 6.0f);
}

struct BoostCase {
	float modifier;
	float acceleration;
};

void PrintTo(const BoostCase& c, std::ostream* out) {
	*out << "boost modifier " << c.modifier;
}

class BoostOnGround : public ::testing::TestWithParam<BoostCase> {};

TEST_P(BoostOnGround, AddsTheBoostTimesTheModifier) {
	// Above 1410 the throttle adds nothing, so what is left is the boost.
	OneCarArena game;
	game.arena.rules.boostModifier = GetParam().modifier;
	game.car().velocity = {1500.0f, 0.0f, 0.0f};
	game.car().controls.boost = true;
	// 36 ticks is 0.3 s. Modifier 1 expects 1797.5 and modifier 2 expects 2095, both under the
	// 2300 top speed, while modifier 0 leaves 1500 unchanged.
	game.tick(36);
	EXPECT_NEAR(forwardSpeed(game.car()), 1500.0f + GetParam().acceleration * 0.3f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Modifier, BoostOnGround,
	::testing::Values(BoostCase{1.0f, 991.667f}, BoostCase{2.0f, 1983.334f}, BoostCase{0.0f, 0.0f}),
	[](const auto& test) { return test_names::caseName("modifier " + test_names::number(test.param.modifier)); });

TEST(GroundDrive, BoostFromRestCountsAsFullThrottle) {
	OneCarArena game;
	game.car().controls.boost = true;
	game.tick(12);
	// dv/dt = 1600 + 991.667 - (1440 / 1400) v, for 0.1 s from rest.
	const double slope = 1440.0 / 1400.0;
	// About 246 uu/s. Boost alone would give only 99.2, so the throttle curve's 1600 must be
	// applied as well.
	const double expected = (1600.0 + 991.667) / slope * (1.0 - std::exp(-slope * 0.1));
	EXPECT_NEAR(forwardSpeed(game.car()), expected, 1.5);
}

TEST(GroundDrive, TopSpeedHoldsAndInfinityLiftsIt) {
	OneCarArena game;
	game.car().controls.boost = true;
	game.tick(120 * 2);
	EXPECT_FLOAT_EQ(speedOf(game.car()), 2300.0f);

	game.arena.rules.maxSpeed = std::numeric_limits<float>::infinity();
	// With no cap, the next second adds only the boost, since the throttle adds nothing above
	// 1410.
	game.tick(120);
	EXPECT_NEAR(speedOf(game.car()), 2300.0f + 991.667f, 1.0f);

	// A lower limit pulls a faster car down at once.
	game.arena.rules.maxSpeed = 1000.0f;
	game.tick();
	EXPECT_FLOAT_EQ(speedOf(game.car()), 1000.0f);
}

} // namespace
