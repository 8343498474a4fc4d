#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/GameFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::OneCarArena;
using sim::game::testing::speedOf;

namespace {

struct WallCase {
	const char* name;
	Vec3 velocity;
	float yaw; // on the ground the car drives where it faces
	bool inAir;
};

void PrintTo(const WallCase& c, std::ostream* out) {
	*out << c.name << (c.inAir ? " in the air" : " on the ground");
}

class Walls : public ::testing::TestWithParam<WallCase> {};

TEST_P(Walls, KeepTheCarInside) {
	const WallCase c = GetParam();
	OneCarArena game;
	game.arena.rules.maxSpeed = std::numeric_limits<float>::infinity();
	game.arena.rules.gravity = c.inAir ? 0.0f : -650.0f;
	game.car().location = {0.0f, 0.0f, c.inAir ? 1000.0f : 17.0f};
	game.car().onGround = !c.inAir;
	game.car().velocity = c.velocity;
	game.car().yaw = c.yaw;
	game.tick(120 * 4);
	const Vec3 at = game.car().location;
	EXPECT_LE(std::fabs(at.x), Arena::kWallX - 59.0f + 1e-3f) << c.name;
	EXPECT_LE(std::fabs(at.y), Arena::kWallY - 59.0f + 1e-3f) << c.name;
	EXPECT_LE(at.z, Arena::kCeilingZ - 18.0f + 1e-3f) << c.name;
	EXPECT_GE(at.z, 17.0f) << c.name;
	// It got there: up against the wall it drove at.
	const float reached = std::fmax(std::fmax(std::fabs(at.x) - (Arena::kWallX - 59.0f),
		std::fabs(at.y) - (Arena::kWallY - 59.0f)), at.z - (Arena::kCeilingZ - 18.0f));
	EXPECT_NEAR(reached, 0.0f, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, Walls,
	::testing::Values(WallCase{"+x", {3000.0f, 0.0f, 0.0f}, 0.0f, false},
		WallCase{"-x backwards", {-3000.0f, 0.0f, 0.0f}, 0.0f, false},
		WallCase{"+y", {0.0f, 3000.0f, 0.0f}, 16384.0f, false}, WallCase{"-y", {0.0f, -3000.0f, 0.0f}, -16384.0f, false},
		WallCase{"ceiling", {0.0f, 0.0f, 3000.0f}, 0.0f, true},
		WallCase{"corner", {4000.0f, 5000.0f, 0.0f}, 0.0f, true}),
	test_names::ByName());

TEST(Walls, AHugeCarStaysInTheMiddle) {
	OneCarArena game;
	game.car().scale = 200.0f;
	game.car().velocity = {1000.0f, 1000.0f, 0.0f};
	game.tick(10);
	EXPECT_EQ(game.car().location.x, 0.0f);
	EXPECT_EQ(game.car().location.y, 0.0f);
	EXPECT_TRUE(std::isfinite(game.car().location.z));
}

// Peak heights of a ball dropped from `height`, bounce after bounce.
std::vector<float> bouncePeaks(float height, int seconds) {
	Arena arena;
	BallState& ball = arena.addBall({0.0f, 0.0f, height});
	std::vector<float> peaks;
	float previousVz = 0.0f;
	for (int i = 0; i < 120 * seconds; ++i) {
		arena.stepBalls();
		if (previousVz > 0.0f && ball.velocity.z <= 0.0f) peaks.push_back(ball.location.z);
		previousVz = ball.velocity.z;
	}
	return peaks;
}

TEST(Ball, BouncesLoseEnergyUntilItRests) {
	const std::vector<float> peaks = bouncePeaks(1500.0f, 20);
	ASSERT_GE(peaks.size(), 3u);
	float previous = 1500.0f;
	for (float peak : peaks) {
		EXPECT_LT(peak, previous);
		EXPECT_GT(peak, Arena::kBallRadius);
		previous = peak;
	}
	// The first rebound keeps about restitution² of the drop height.
	const float drop = 1500.0f - Arena::kBallRadius;
	EXPECT_NEAR(peaks[0] - Arena::kBallRadius, drop * 0.36f, drop * 0.05f);

	Arena arena;
	BallState& ball = arena.addBall({0.0f, 0.0f, 1500.0f});
	for (int i = 0; i < 120 * 20; ++i) arena.stepBalls();
	EXPECT_FLOAT_EQ(ball.location.z, Arena::kBallRadius);
	EXPECT_EQ(ball.velocity.z, 0.0f);
}

TEST(Ball, RollsToAStopAndComesBackOffAWallSlower) {
	Arena arena;
	BallState& rolling = arena.addBall({0.0f, 0.0f, Arena::kBallRadius});
	rolling.velocity = {1000.0f, 0.0f, 0.0f};
	for (int i = 0; i < 120 * 10; ++i) arena.stepBalls();
	EXPECT_EQ(length(rolling.velocity), 0.0f);
	EXPECT_GT(rolling.location.x, 1000.0f);
	EXPECT_FLOAT_EQ(rolling.location.z, Arena::kBallRadius);

	Arena walls;
	walls.rules.gravity = 0.0f;
	BallState& thrown = walls.addBall({0.0f, 0.0f, 1000.0f});
	thrown.velocity = {3000.0f, 0.0f, 0.0f};
	for (int i = 0; i < 120 * 2; ++i) walls.stepBalls();
	EXPECT_LT(thrown.velocity.x, 0.0f);
	EXPECT_LT(std::fabs(thrown.velocity.x), 3000.0f * 0.6f + 1.0f);
	EXPECT_LE(thrown.location.x, Arena::kWallX - Arena::kBallRadius);
}

TEST(PhysicsOff, NothingMovesButAddedTorqueIsDropped) {
	OneCarArena game;
	game.arena.physicsEnabled = false;
	game.putInAir(500.0f);
	game.car().velocity = {100.0f, 200.0f, 300.0f};
	game.car().controls.throttle = 1.0f;
	game.car().controls.boost = true;
	game.car().pendingTorque = {0.0f, 0.0f, 5000.0f};
	BallState& ball = game.arena.addBall({0.0f, 0.0f, 800.0f});
	ball.velocity = {10.0f, 0.0f, 0.0f};
	const CarState before = game.car();
	game.tick(120);
	const CarState& after = game.car();
	EXPECT_EQ(after.location.x, before.location.x);
	EXPECT_EQ(after.location.z, before.location.z);
	EXPECT_EQ(after.velocity.z, before.velocity.z);
	EXPECT_EQ(after.angularVelocity.z, 0.0f);
	EXPECT_EQ(after.pendingTorque.z, 0.0f);
	EXPECT_FALSE(after.onGround);
	EXPECT_EQ(ball.location.z, 800.0f);
	EXPECT_EQ(ball.velocity.x, 10.0f);
}

TEST(Robustness, InputThatIsNotANumberCountsAsReleased) {
	OneCarArena game;
	game.car().velocity = {1000.0f, 0.0f, 0.0f};
	game.car().controls.throttle = std::numeric_limits<float>::quiet_NaN();
	game.car().controls.steer = std::numeric_limits<float>::infinity();
	game.tick(24);
	EXPECT_NEAR(speedOf(game.car()), 1000.0f - 525.0f * 0.2f, 0.5f);
	// An infinite steer is a full steer.
	EXPECT_GT(game.car().yaw, 0.0f);
	EXPECT_TRUE(std::isfinite(game.car().yaw));
}

TEST(Robustness, AnOverflowingTickIsThrownAwayWhole) {
	OneCarArena game;
	game.arena.rules.maxSpeed = std::numeric_limits<float>::infinity();
	game.arena.rules.boostModifier = std::numeric_limits<float>::infinity();
	game.car().velocity = {500.0f, 0.0f, 0.0f};
	game.car().controls.boost = true;
	const Vec3 where = game.car().location;
	game.tick(3);
	EXPECT_EQ(game.car().velocity.x, 500.0f);
	EXPECT_EQ(game.car().location.x, where.x);
	EXPECT_EQ(game.car().unsoundSteps, 3);

	game.arena.rules.boostModifier = 1.0f;
	game.tick();
	EXPECT_GT(game.car().velocity.x, 500.0f);
}

} // namespace
