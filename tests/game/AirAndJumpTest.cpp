/*
 * Tests of free fall, jumping and air control in a one-car arena. Each test builds a fresh
 * OneCarArena, sets the rules, the pose or the controls, steps a counted number of 120 Hz ticks
 * and checks velocity, location, angles and onGround against figures worked out by hand. The
 * parameterised suites run one body over several gravities or air axes, and PrintTo and the
 * test_names helpers give each case a readable name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/GameFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::OneCarArena;

namespace {

struct FallCase {
	float gravity;
};

void PrintTo(const FallCase& c, std::ostream* out) {
	*out << "gravity " << c.gravity << " uu/s²";
}

class FreeFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(FreeFall, FollowsTheGameGravity) {
	OneCarArena game;
	game.arena.rules.gravity = GetParam().gravity;
	game.putInAir(1000.0f);
	game.tick(60); // 0.5 s
	const float g = GetParam().gravity;
	// After 60 ticks, t is 0.5 s, so v = g t: for gravity -650 that is -325 uu/s.
	EXPECT_NEAR(game.car().velocity.z, g * 0.5f, 0.01f);
	// g t² / 2, give or take the half tick the stepping is ahead.
	EXPECT_NEAR(game.car().location.z, 1000.0f + g * 0.125f, std::fabs(g) * 0.5f / 120.0f + 0.01f);
	EXPECT_FALSE(game.car().onGround);
}

// A gravity of 0 checks that the car hangs still at 1000, and 650 checks that it rises, with the
// same formulas. Each case is named from its gravity value.
INSTANTIATE_TEST_SUITE_P(Gravity, FreeFall,
	::testing::Values(FallCase{-650.0f}, FallCase{-1300.0f}, FallCase{0.0f}, FallCase{650.0f}),
	[](const auto& test) { return test_names::caseName("gravity " + test_names::number(test.param.gravity)); });

TEST(FreeFall, LandsOnItsWheels) {
	OneCarArena game;
	game.putInAir(300.0f);
	game.car().pitch = 5000.0f;
	game.car().roll = -9000.0f;
	game.car().angularVelocity = {1.0f, 2.0f, 0.5f};
	// sqrt(2 × 283 / 650) s to fall.
	const int ticks = game.ticksUntil([](const CarState& car) { return car.onGround; }, 600);
	// The landing time may be off by two ticks either way.
	EXPECT_NEAR(ticks / 120.0, std::sqrt(2.0 * 283.0 / 650.0), 2.0 / 120.0);
	// After landing the car rests at 17 above the floor, level, with no vertical speed, whatever
	// spin it fell with.
	EXPECT_FLOAT_EQ(game.car().location.z, 17.0f);
	EXPECT_EQ(game.car().velocity.z, 0.0f);
	EXPECT_EQ(game.car().pitch, 0.0f);
	EXPECT_EQ(game.car().roll, 0.0f);
}

TEST(FreeFall, GravityUpLiftsACarOffTheFloor) {
	OneCarArena game;
	game.arena.rules.gravity = 650.0f;
	game.tick(60);
	EXPECT_FALSE(game.car().onGround);
	EXPECT_GT(game.car().location.z, 17.0f + 50.0f);
}

TEST(FreeFall, ALargerCarRestsHigher) {
	OneCarArena game;
	game.car().scale = 2.0f;
	game.putInAir(200.0f);
	game.tick(120 * 2);
	EXPECT_TRUE(game.car().onGround);
	// A scale of 2 doubles the resting height: 2 × 17 = 34.
	EXPECT_FLOAT_EQ(game.car().location.z, 34.0f);
}

struct JumpResult {
	float peakHeight;  // over the resting height
	double airSeconds;
};

// Presses jump for the first holdTicks ticks. Records the highest point over the resting height of
// 17 and stops on the first landing. airSeconds counts the landing tick too. A car that never
// lands within 600 ticks gives 601 / 120 s.
JumpResult jumpHolding(int holdTicks) {
	OneCarArena game;
	JumpResult result{0.0f, 0.0};
	int ticks = 0;
	for (; ticks < 600; ++ticks) {
		game.car().controls.jump = ticks < holdTicks;
		game.tick();
		result.peakHeight = std::max(result.peakHeight, game.car().location.z - 17.0f);
		// The first tick is skipped because the car starts on the ground and may not have left it
		// yet.
		if (ticks > 0 && game.car().onGround) break;
	}
	result.airSeconds = (ticks + 1) / 120.0;
	return result;
}

TEST(Jump, HeldJumpRisesHigherThanATapWithinSaneBounds) {
	const JumpResult tap = jumpHolding(1);
	const JumpResult held = jumpHolding(120);
	// A tap: 292 uu/s up, 292² / (2 × 650) high.
	EXPECT_NEAR(tap.peakHeight, 292.0f * 292.0f / 1300.0f, 3.0f);
	// The time up and back down is 2 v / g = 584 / 650, about 0.90 s.
	EXPECT_NEAR(tap.airSeconds, 2.0 * 292.0 / 650.0, 2.0 / 120.0);
	// Held for the full 0.2 s: 292 more spread over the hold, about 233 high
	// and 1.75 s up.
	EXPECT_GT(held.peakHeight, 220.0f);
	EXPECT_LT(held.peakHeight, 245.0f);
	EXPECT_GT(held.airSeconds, 1.6);
	EXPECT_LT(held.airSeconds, 1.9);
	// Holding longer than 0.2 s adds nothing.
	EXPECT_FLOAT_EQ(jumpHolding(25).peakHeight, held.peakHeight);
	// Half the hold, 12 ticks, must fall short by more than 20.
	EXPECT_LT(jumpHolding(12).peakHeight, held.peakHeight - 20.0f);
}

TEST(Jump, NeedsTheButtonReleasedBeforeTheNextJump) {
	OneCarArena game;
	game.car().controls.jump = true;
	game.tick(120 * 3); // up, down, and still holding
	ASSERT_TRUE(game.car().onGround);
	// Ten more ticks with jump still held must not start a second jump.
	game.tick(10);
	EXPECT_TRUE(game.car().onGround);
	game.car().controls.jump = false;
	// A single released tick is enough before the next press counts.
	game.tick();
	game.car().controls.jump = true;
	game.tick();
	EXPECT_FALSE(game.car().onGround);
}

TEST(Jump, OnlyFromTheGround) {
	OneCarArena game;
	game.putInAir(1000.0f);
	game.car().controls.jump = true;
	game.tick();
	// The velocity is one tick of gravity, -650 / 120, so the press in the air added nothing.
	EXPECT_NEAR(game.car().velocity.z, -650.0f / 120.0f, 0.001f);
}

// Which rotation an air input turns, and which way.
struct AirInputCase {
	const char* name;
	// Member pointers let one test body drive and read any of the three axes.
	float CarControls::*input;
	float CarState::*angle;
};

void PrintTo(const AirInputCase& c, std::ostream* out) {
	*out << c.name;
}

class AirControl : public ::testing::TestWithParam<AirInputCase> {};

TEST_P(AirControl, PositiveInputTurnsItsOwnAngleUpAndNoOther) {
	const AirInputCase c = GetParam();
	OneCarArena game;
	game.arena.rules.gravity = 0.0f;
	game.putInAir(1000.0f);
	game.car().controls.*c.input = 1.0f;
	game.tick(12);
	// After 12 ticks the driven angle must be past 50 and the other two within 0.5 of zero.
	for (float CarState::*angle : {&CarState::pitch, &CarState::yaw, &CarState::roll}) {
		if (angle == c.angle)
			EXPECT_GT(game.car().*angle, 50.0f) << c.name;
		else
			EXPECT_NEAR(game.car().*angle, 0.0f, 0.5f) << c.name;
	}
}

INSTANTIATE_TEST_SUITE_P(Axes, AirControl,
	::testing::Values(AirInputCase{"pitch", &CarControls::pitch, &CarState::pitch},
		AirInputCase{"yaw", &CarControls::yaw, &CarState::yaw},
		AirInputCase{"roll", &CarControls::roll, &CarState::roll}),
	test_names::ByName());

struct SpinCase {
	const char* name;
	float CarControls::*input;
	float acceleration; // rad/s²
};

void PrintTo(const SpinCase& c, std::ostream* out) {
	*out << c.name << " at " << c.acceleration << " rad/s²";
}

class AirSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(AirSpin, SpinsUpAtItsAccelerationUntilTheCap) {
	const SpinCase c = GetParam();
	OneCarArena game;
	game.arena.rules.gravity = 0.0f;
	game.putInAir(1000.0f);
	game.car().controls.*c.input = 1.0f;
	game.tick(6); // 0.05 s, well under the cap
	// One axis at a time: for roll, 38.34 × 0.05 is about 1.92 rad/s.
	EXPECT_NEAR(length(game.car().angularVelocity), c.acceleration * 0.05f, 0.01f) << c.name;
	game.tick(240);
	// Two more seconds at full input reach the cap of 5.5 rad/s and stay there.
	EXPECT_NEAR(length(game.car().angularVelocity), 5.5f, 1e-4f) << c.name;

	// Raising the car's own maxAngularSpeed lets the same input climb to the new cap.
	game.car().maxAngularSpeed = 8.0f;
	game.tick(240);
	EXPECT_NEAR(length(game.car().angularVelocity), 8.0f, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Axes, AirSpin,
	::testing::Values(SpinCase{"yaw", &CarControls::yaw, 9.11f}, SpinCase{"pitch", &CarControls::pitch, 12.46f},
		SpinCase{"roll", &CarControls::roll, 38.34f}),
	test_names::ByName());

TEST(AirSpin, DiesAwayOnceTheInputIsReleased) {
	OneCarArena game;
	game.arena.rules.gravity = 0.0f;
	game.putInAir(1000.0f);
	game.car().controls.roll = 1.0f;
	game.tick(60);
	game.car().controls.roll = 0.0f;
	game.tick(120);
	// One second after release, a spin that built up over 0.5 s must be almost gone.
	EXPECT_LT(length(game.car().angularVelocity), 0.1f);
}

TEST(AirSpin, BoostPushesAlongTheNose) {
	OneCarArena game;
	game.arena.rules.gravity = 0.0f;
	game.putInAir(1000.0f);
	game.car().pitch = 16384.0f / 2.0f; // 45° nose up
	game.car().controls.boost = true;
	game.tick(120);
	// The push of 991.667 uu/s² for one second splits evenly between x and z at 45°, about 701.2
	// each.
	const float along = 991.667f / std::sqrt(2.0f);
	EXPECT_NEAR(game.car().velocity.x, along, 0.5f);
	EXPECT_NEAR(game.car().velocity.z, along, 0.5f);
}

} // namespace
