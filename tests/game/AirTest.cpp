/*
 * Tests of the jump, double jump, dodge, air rotation, boost, boost pads and free fall on the
 * OneCar fixture, checked against sim::game::figures constants and measured numbers. Most tests
 * put the car in the air with zero gravity, and sometimes no top speed, so that only the effect
 * under test changes the velocity. They then step 120 Hz ticks and compare. jumpPeak reports the
 * rise and the time to the top of a jump held for a given number of ticks, optionally pressed
 * again at a later tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/game/Figures.h"
#include "tests/game/CarFixture.h"
#include "tests/game/JumpPeak.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::forwardOf;
using sim::game::testing::jumpPeak;
using sim::game::testing::OneCar;
using sim::game::testing::Peak;
using sim::game::testing::speedOf;

namespace {

// One tick in seconds. It serves as a tolerance and turns one tick's change into a rate.
constexpr float kTick = 1.0f / 120.0f;

// Its first three ticks push at 0.62 of the held push, and the sticky force
// holds the car down while its wheels still touch.
TEST(Jump, HeldItRisesAbout215InAbout0_87Seconds) {
	const Peak held = jumpPeak(60);
	EXPECT_NEAR(held.rise, 214.9f, 3.0f);
	EXPECT_NEAR(held.seconds, 0.867f, 2.0f * kTick);
	// Holding longer than its push lasts adds nothing.
	EXPECT_NEAR(jumpPeak(24).rise, held.rise, 0.5f);
}

TEST(Jump, TappedItStillPushesForThreeTicks) {
	const Peak tap = jumpPeak(1);
	EXPECT_NEAR(tap.rise, 72.2f, 2.0f);
	EXPECT_NEAR(tap.seconds, 0.475f, 2.0f * kTick);
	// Holding for 1 or for 3 ticks gives the same rise, because a tap pushes for three ticks
	// anyway.
	EXPECT_NEAR(jumpPeak(3).rise, tap.rise, 0.01f);
}

TEST(Jump, ADoubleJumpJustAfterAHeldOneRisesAbout459) {
	// Held through its 24 ticks, released, pressed again on the 31st.
	const Peak twice = jumpPeak(24, 31);
	EXPECT_NEAR(twice.rise, 459.3f, 10.0f);
	EXPECT_NEAR(twice.seconds, 1.31f, 0.03f);
}

TEST(Jump, TheSecondJumpWindowCloses1_25SecondsAfterTheFirstEnds) {
	for (const float wait : {1.2f, 1.3f}) {
		OneCar game;
		game.settle();
		game.rules.gravity = 0.0f; // stays up however long it waits
		game.car().controls.jump = true;
		game.tick(3); // a tap: its push ends after three ticks
		game.car().controls.jump = false;
		// lround turns 1.2 s and 1.3 s into 144 and 156 ticks, counted from the end of the first
		// jump's push.
		game.tick(static_cast<int>(std::lround(wait * 120.0f)));
		ASSERT_FALSE(game.car().onGround);
		const float before = game.car().velocity.z;
		game.car().controls.jump = true;
		game.tick();
		const float added = game.car().velocity.z - before;
		// The expected result is chosen by comparing the wait with kSecondJumpWindowSeconds. Only
		// a wait inside the window adds kDoubleJumpSpeed.
		if (wait < figures::kSecondJumpWindowSeconds) {
			EXPECT_NEAR(added, figures::kDoubleJumpSpeed, 1.0f) << wait;
		} else {
			EXPECT_NEAR(added, 0.0f, 1.0f) << wait;
		}
	}
}

TEST(Jump, OffALedgeWithoutAJumpTheSecondIsKept) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 800.0f});
	game.rules.gravity = 0.0f;
	// Five seconds drifting with no gravity, without having jumped, still leaves the second jump.
	game.tick(5 * 120);
	game.car().controls.jump = true;
	game.tick();
	EXPECT_NEAR(game.car().velocity.z, figures::kDoubleJumpSpeed, 1.0f);
	// One only, and the button must come up before any press counts.
	game.tick(10);
	game.car().controls.jump = false;
	game.tick();
	game.car().controls.jump = true;
	game.tick();
	// The speed is still kDoubleJumpSpeed, so the second press after release added nothing.
	EXPECT_NEAR(game.car().velocity.z, figures::kDoubleJumpSpeed, 1.0f);
}

TEST(Jump, HeldOnTheGroundItJumpsOnceUntilReleased) {
	OneCar game;
	game.settle();
	game.car().controls.jump = true;
	game.tick(3 * 120);
	EXPECT_TRUE(game.car().onGround);
	// Three seconds of holding end with the car nearly at rest on the ground, so no further jump
	// started.
	EXPECT_LT(speedOf(game.car()), 5.0f);
}

struct DodgeCase {
	const char* name;
	float forwardSpeed; // before the dodge
	float pitch, yaw, roll;
	Vec3 change; // of the velocity in the dodge's tick
};

class Dodge : public ::testing::TestWithParam<DodgeCase> {};

// Up in the air with no gravity, no top speed: the dodge's tick changes the
// velocity by the dodge alone.
TEST_P(Dodge, PushesByItsFigure) {
	const DodgeCase c = GetParam();
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.rules.maxSpeed = std::numeric_limits<float>::infinity();
	game.tick(2);
	game.car().velocity = {c.forwardSpeed, 0.0f, 0.0f};
	game.car().controls = {0.0f, 0.0f, c.pitch, c.yaw, c.roll, true, false, false};
	const Vec3 before = game.car().velocity;
	game.tick();
	const Vec3 dv = game.car().velocity - before;
	EXPECT_NEAR(dv.x, c.change.x, 0.5f) << c.name;
	EXPECT_NEAR(dv.y, c.change.y, 0.5f) << c.name;
	EXPECT_NEAR(dv.z, c.change.z, 0.5f) << c.name;
}

// Worked numbers: backwards slowly is -533.33 × (1 + 1.5 × 50 / 2300), about -550.7. The diagonal
// gives 500 × 0.70711, about 353.6, on each of x and y. The stall's opposite yaw and roll leave no
// change. Inputs of ±0.2 are too small to dodge and give the straight-up 291.667.
INSTANTIATE_TEST_SUITE_P(Directions, Dodge,
	::testing::Values(DodgeCase{"forward from rest", 0.0f, -1.0f, 0.0f, 0.0f, {500.0f, 0.0f, 0.0f}},
		DodgeCase{"sideways at 2300", 2300.0f, 0.0f, 1.0f, 0.0f, {0.0f, 950.0f, 0.0f}},
		DodgeCase{"sideways by roll", 0.0f, 0.0f, 0.0f, -1.0f, {0.0f, -500.0f, 0.0f}},
		DodgeCase{"backwards at 2300", 2300.0f, 1.0f, 0.0f, 0.0f, {-1333.33f, 0.0f, 0.0f}},
		DodgeCase{"backwards slowly", 50.0f, 1.0f, 0.0f, 0.0f, {-533.33f * (1.0f + 1.5f * 50.0f / 2300.0f), 0, 0}},
		DodgeCase{"diagonal", 0.0f, -1.0f, 1.0f, 0.0f, {500.0f * 0.70711f, 500.0f * 0.70711f, 0.0f}},
		DodgeCase{"a stall", 0.0f, 0.0f, 1.0f, -1.0f, {0.0f, 0.0f, 0.0f}},
		DodgeCase{"too little input: a double jump", 0.0f, -0.2f, 0.2f, 0.0f, {0.0f, 0.0f, 291.667f}}),
	test_names::ByName());

TEST(Dodge, AFrontFlipTurnsTheNoseDownUnlessPitchHoldsItBack) {
	for (const float pitchHeld : {0.0f, 1.0f}) {
		OneCar game;
		game.putInAir({0.0f, 0.0f, 1000.0f});
		game.rules.gravity = 0.0f;
		game.tick(2);
		game.car().controls.pitch = -1.0f;
		game.car().controls.jump = true;
		game.tick();
		game.car().controls.pitch = pitchHeld;
		game.tick(12);
		// noseDown is the spin about the car's left axis, the pitch of a front flip.
		const float noseDown = dot(game.car().angularVelocity, carAxes(game.car()).left);
		if (pitchHeld == 0.0f) {
			// 224 rad/s² reaches the top angular speed within a tick or two.
			EXPECT_NEAR(noseDown, figures::kCarMaxAngularSpeed, 0.01f);
			EXPECT_LT(carAxes(game.car()).forward.z, -0.5f);
		} else {
			// Holding pitch back leaves only about one tick of the flip's spin: 224 / 120 ≈ 1.87
			// rad/s.
			EXPECT_NEAR(noseDown, 224.0f / 120.0f, 0.05f);
		}
	}
}

TEST(Dodge, FallingItsVerticalSpeedIsDampedAway) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1500.0f});
	// After 0.5 s of falling at 650 uu/s², the car moves at 325 uu/s downwards.
	game.tick(60); // falling at about 325 uu/s
	ASSERT_LT(game.car().velocity.z, -300.0f);
	game.car().controls.pitch = -1.0f;
	game.car().controls.jump = true;
	game.tick(10);
	// Ten ticks into the dodge, the fall speed must be down to under 20.
	EXPECT_GT(game.car().velocity.z, -20.0f);
}

struct AirCase {
	const char* name;
	CarControls input;
	Vec3 acceleration; // rad/s², about forward, left, up
};

class AirControl : public ::testing::TestWithParam<AirCase> {};

TEST_P(AirControl, FullInputSpinsUpAtTheFigureAboutItsAxis) {
	const AirCase c = GetParam();
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f}, 5000.0f);
	game.rules.gravity = 0.0f;
	game.tick(2);
	game.car().controls = c.input;
	game.tick();
	const CarAxes a = carAxes(game.car());
	const Vec3 w = game.car().angularVelocity;
	// One tick's change in spin divided by kTick gives the acceleration. Half a roll the other way
	// gives half of 38.34 with the sign turned: 19.17.
	EXPECT_NEAR(dot(w, a.forward) / kTick, c.acceleration.x, 0.05f) << c.name;
	EXPECT_NEAR(dot(w, a.left) / kTick, c.acceleration.y, 0.05f) << c.name;
	EXPECT_NEAR(dot(w, a.up) / kTick, c.acceleration.z, 0.05f) << c.name;
}

// Nose up about -left, yaw towards +y about up, roll towards +y about -forward.
INSTANTIATE_TEST_SUITE_P(Axes, AirControl,
	::testing::Values(AirCase{"pitch", {0, 0, 1, 0, 0, false, false, false}, {0.0f, -12.46f, 0.0f}},
		AirCase{"yaw", {0, 0, 0, 1, 0, false, false, false}, {0.0f, 0.0f, 9.11f}},
		AirCase{"roll", {0, 0, 0, 0, 1, false, false, false}, {-38.34f, 0.0f, 0.0f}},
		AirCase{"half roll back", {0, 0, 0, 0, -0.5f, false, false, false}, {19.17f, 0.0f, 0.0f}}),
	test_names::ByName());

TEST(AirControl, YawReachesTheTopAngularSpeedInAbout0_6SecondsAndNeverPassesIt) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.tick(2);
	game.car().controls.yaw = 1.0f;
	const int ticks =
		game.ticksUntil([](const CarState& car) { return length(car.angularVelocity) >= 5.5f - 1e-3f; }, 240);
	// At 9.11 rad/s², reaching 5.5 rad/s takes 5.5 / 9.11 ≈ 0.60 s.
	EXPECT_NEAR(static_cast<float>(ticks) * kTick, 0.6f, 0.02f);
	game.car().controls.roll = 1.0f;
	game.car().controls.pitch = 1.0f;
	// Adding full roll and pitch on top of the capped yaw must never push the total over 5.5 for
	// 120 ticks.
	for (int i = 0; i < 120; ++i) {
		game.tick();
		EXPECT_LE(length(game.car().angularVelocity), 5.5f + 1e-3f);
	}
}

TEST(AirControl, ReleasedTheSpinDiesAway) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.tick(2);
	game.car().angularVelocity = {0.0f, 0.0f, 2.0f};
	game.tick(120);
	// e^(-1.917) of it a second later.
	EXPECT_NEAR(game.car().angularVelocity.z, 2.0f * std::exp(-1.917f), 0.02f);
}

TEST(AirControl, ThrottlePushesGentlyAlongTheNose) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.tick(2);
	game.car().controls.throttle = 1.0f;
	game.tick(120);
	// In the air, throttle alone adds 66.667 uu/s² along the nose.
	EXPECT_NEAR(game.car().velocity.x, 66.667f, 0.1f);
}

TEST(Boost, InTheAirPushesAlongTheNoseAndEmptiesTheTankAsMeasured) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f}, 16384.0f);
	game.rules.gravity = 0.0f;
	game.car().boost = 50.0f;
	game.tick(2);
	game.car().controls.boost = true;
	game.tick(60);
	// Half a second at 1058.333 uu/s² is about 529.2 along y, and the tank drains 33.33 per
	// second, leaving 33.33.
	EXPECT_NEAR(game.car().velocity.y, 1058.333f * 0.5f, 0.5f);
	EXPECT_NEAR(game.car().boost, 50.0f - 33.33f * 0.5f, 0.01f);
	// At 33.33 per second, 50 runs out after 1.5 s, or 180 ticks. That is within the 185 ticks
	// stepped so far.
	game.tick(125);
	// Empty: the push stops.
	EXPECT_EQ(game.car().boost, 0.0f);
	const float atEmpty = game.car().velocity.y;
	game.tick(30);
	EXPECT_NEAR(game.car().velocity.y, atEmpty, 0.01f);
}

TEST(Boost, OnceStartedItRunsAtLeastATenthOfASecond) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.tick(2);
	game.car().controls.boost = true;
	game.tick();
	game.car().controls.boost = false;
	game.tick(30);
	// A one-tick press still costs 0.1 s of boost, 3.33. It also pushes for 0.1 s, giving 1058.333
	// × 0.1 = 105.833.
	EXPECT_NEAR(game.car().boost, figures::kBoostAtSpawn - 33.33f * 0.1f, 0.01f);
	EXPECT_NEAR(game.car().velocity.x, 105.833f, 0.5f);
}

struct GroundBoostCase {
	float modifier;
};

class GroundBoost : public ::testing::TestWithParam<GroundBoostCase> {};

// From rest it counts as full throttle besides its own push; the game's boost
// modifier scales the push.
TEST_P(GroundBoost, AddsToTheThrottleTimesTheModifier) {
	const float modifier = GetParam().modifier;
	OneCar game;
	game.settle();
	game.rules.boostModifier = modifier;
	game.car().controls.boost = true;
	game.tick();
	// One tick's forward speed over kTick gives the acceleration. For a modifier of 2.5 it is 1600
	// + 2479.2 ≈ 4079.2.
	EXPECT_NEAR(forwardOf(game.car()) / kTick, 1600.0f + 991.667f * modifier, 20.0f) << modifier;
	EXPECT_TRUE(game.car().onGround);
}

INSTANTIATE_TEST_SUITE_P(Modifier, GroundBoost,
	::testing::Values(GroundBoostCase{1.0f}, GroundBoostCase{0.0f}, GroundBoostCase{2.5f}),
	[](const auto& row) { return test_names::caseName("modifier " + test_names::number(row.param.modifier)); });

TEST(Boost, PadsFillTheTankAndComeBackAfterTheirTime) {
	OneCar game;
	// A small pad at (0, -1024); the car rests on it.
	game.car().location = {0.0f, -1024.0f, 17.0f};
	game.car().boost = 10.0f;
	game.tick();
	// Touching the small pad adds 12 to the tank.
	EXPECT_NEAR(game.car().boost, 22.0f, 1e-3f);
	game.car().boost = 10.0f;
	// The car stays on the pad, yet 478 ticks later it has not refilled. The pad is still away
	// until 480 ticks, which is 4 s after the pickup.
	game.tick(4 * 120 - 2);
	EXPECT_NEAR(game.car().boost, 10.0f, 1e-3f);
	game.tick(2);
	EXPECT_NEAR(game.car().boost, 22.0f, 1e-3f);
	// A big one fills it.
	game.car().location = {-3584.0f, 0.0f, 17.0f};
	game.tick();
	// The big pad fills the tank to exactly 100.
	EXPECT_EQ(game.car().boost, 100.0f);
}

TEST(FreeFall, FollowsTheGameGravityAndLandsOnItsWheels) {
	for (const float gravity : {-650.0f, -1300.0f}) {
		OneCar game;
		game.rules.gravity = gravity;
		game.putInAir({0.0f, 0.0f, 1000.0f});
		game.tick(60);
		// g t² / 2 and g t, the engine being half a tick ahead.
		EXPECT_NEAR(game.car().velocity.z, gravity * 0.5f, 0.01f) << gravity;
		// The location tolerance is half a tick of fall speed: 0.5 s × |g| × kTick.
		EXPECT_NEAR(game.car().location.z, 1000.0f + gravity * 0.125f, std::fabs(gravity) * 0.5f * kTick) << gravity;
		// Four more seconds are enough to land from 1000 at either gravity, on all four wheels.
		game.tick(4 * 120);
		EXPECT_TRUE(game.car().onGround) << gravity;
		EXPECT_EQ(game.car().wheelsTouching, 4) << gravity;
	}
}

TEST(FreeFall, GravityUpLiftsACarOffTheFloor) {
	OneCar game;
	game.settle();
	game.rules.gravity = 650.0f;
	game.tick(60);
	EXPECT_FALSE(game.car().onGround);
	// After 0.5 s of upward gravity, a settled car must be more than 50 above the floor.
	EXPECT_GT(game.car().location.z, 50.0f);
}

} // namespace
