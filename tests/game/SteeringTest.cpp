#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/GameFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::OneCarArena;
using sim::game::testing::speedOf;
using sim::game::testing::yawRadians;

namespace {

constexpr float kPi = 3.14159265358979f;

// Angle from a to b in radians, in -π … π.
float angleBetween(float a, float b) {
	float d = std::fmod(b - a, 2.0f * kPi);
	if (d > kPi) d -= 2.0f * kPi;
	if (d < -kPi) d += 2.0f * kPi;
	return d;
}

struct TurnCase {
	float speed;
	float curvature; // from the table, interpolated by hand
};

void PrintTo(const TurnCase& c, std::ostream* out) {
	*out << "at " << c.speed << " uu/s";
}

class GroundTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(GroundTurn, FollowsTheCurvatureAndTakesTheVelocityAlong) {
	const TurnCase c = GetParam();
	OneCarArena game;
	// The top speed pins the speed while the pedal (or boost, above what the
	// throttle reaches) keeps pushing, so the turn is at one speed.
	game.car().location = {0.0f, 0.0f, 17.0f};
	game.arena.rules.maxSpeed = c.speed;
	game.car().velocity = {c.speed, 0.0f, 0.0f};
	game.car().controls.throttle = 1.0f;
	game.car().controls.boost = c.speed > 1400.0f;
	game.car().controls.steer = 1.0f;
	game.tick(60); // the tyres settle
	const float before = yawRadians(game.car());
	game.tick(12);
	const float rate = angleBetween(before, yawRadians(game.car())) / 0.1f;
	EXPECT_NEAR(rate, c.curvature * c.speed, 0.01f * c.curvature * c.speed) << c.speed;

	const float heading = yawRadians(game.car());
	const float travel = std::atan2(game.car().velocity.y, game.car().velocity.x);
	EXPECT_NEAR(angleBetween(heading, travel), 0.0f, 0.02f);
	EXPECT_NEAR(speedOf(game.car()), c.speed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundTurn,
	::testing::Values(TurnCase{250.0f, (0.0069f + 0.00398f) / 2.0f}, TurnCase{500.0f, 0.00398f},
		TurnCase{1000.0f, 0.00235f}, TurnCase{1250.0f, (0.00235f + 0.001375f) / 2.0f}, TurnCase{1750.0f, 0.0011f},
		TurnCase{2300.0f, 0.00088f}),
	[](const auto& test) { return test_names::caseName("at " + test_names::number(test.param.speed)); });

TEST(GroundTurn, BackwardsTheSteerTurnsTheOtherWay) {
	OneCarArena game;
	game.car().location = {0.0f, 0.0f, 17.0f};
	game.car().velocity = {-500.0f, 0.0f, 0.0f};
	game.car().controls.steer = 1.0f;
	game.tick(30);
	EXPECT_LT(game.car().yaw, -100.0f);
}

TEST(GroundTurn, HandbrakeLetsTheCarSlide) {
	auto slipAfterTurn = [](bool handbrake) {
		OneCarArena game;
		game.car().location = {0.0f, 0.0f, 17.0f};
		game.car().velocity = {1200.0f, 0.0f, 0.0f};
		game.car().controls.steer = 1.0f;
		game.car().controls.handbrake = handbrake;
		game.tick(30);
		const float travel = std::atan2(game.car().velocity.y, game.car().velocity.x);
		return std::fabs(angleBetween(yawRadians(game.car()), travel));
	};
	EXPECT_LT(slipAfterTurn(false), 0.02f);
	EXPECT_GT(slipAfterTurn(true), 0.2f);
}

struct TorqueCase {
	float torque;       // added every tick, as the plug-in does
	float extraYawRate; // rad/s once settled
};

void PrintTo(const TorqueCase& c, std::ostream* out) {
	*out << "torque " << c.torque;
}

class AddedTorque : public ::testing::TestWithParam<TorqueCase> {};

TEST_P(AddedTorque, HeldTorqueSettlesAtAnExtraYawRate) {
	const TorqueCase c = GetParam();
	OneCarArena game;
	for (int i = 0; i < 120; ++i) {
		game.car().pendingTorque = {0.0f, 0.0f, c.torque};
		game.tick();
		EXPECT_EQ(game.car().pendingTorque.z, 0.0f);
	}
	EXPECT_NEAR(game.car().angularVelocity.z, c.extraYawRate, 0.03f * std::fabs(c.extraYawRate));
	// Let go, and the tyres take the extra spin away.
	game.tick(120);
	EXPECT_NEAR(game.car().angularVelocity.z, 0.0f, 0.001f);
}

// A push of a = τ × tick / inertia a tick, and then the grip takes its share
// s = 1 - e^(-12 / 120) of the spin: it settles where (ω + a)(1 - s) = ω.
constexpr float settled(float torque) {
	const float push = torque / 120.0f / 80.0f;
	const float share = 0.0951626f;
	return push * (1.0f - share) / share;
}

INSTANTIATE_TEST_SUITE_P(Strengths, AddedTorque,
	::testing::Values(TorqueCase{300.0f, settled(300.0f)}, TorqueCase{1000.0f, settled(1000.0f)},
		TorqueCase{-3000.0f, settled(-3000.0f)}, TorqueCase{20000.0f, 5.5f}),
	[](const auto& test) { return test_names::caseName("torque " + test_names::number(test.param.torque)); });

TEST(AddedTorque, InTheAirItSpinsTheCarFreely) {
	OneCarArena game;
	game.arena.rules.gravity = 0.0f;
	game.putInAir(1000.0f);
	game.car().pendingTorque = {0.0f, 0.0f, 1000.0f};
	game.tick();
	// One tick's push; the air's damping of a released axis takes a little.
	EXPECT_NEAR(game.car().angularVelocity.z, 1000.0f / 120.0f / 80.0f, 0.002f);
}

} // namespace
