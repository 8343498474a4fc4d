#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/game/Figures.h"
#include "sim/game/PhysicsWorld.h"
#include "sim/game/VecMath.h"
#include "tests/support/CaseName.h"

using namespace sim::game;

namespace {

struct OneBall {
	PhysicsWorld world;
	std::vector<CarState> cars;
	std::vector<BallState> balls;
	Rules rules;

	// Let go with the least push down: a ball perfectly still stays put.
	explicit OneBall(Vec3 at) { balls.push_back({1, at, {0.0f, 0.0f, -kLetGo}, {}, 0}); }
	static constexpr float kLetGo = 1e-3f;
	BallState& ball() { return balls.front(); }
	void tick(int n = 1) {
		for (int i = 0; i < n; ++i) {
			world.step(cars, balls, rules);
		}
	}
};

TEST(Ball, RestsWithItsCentreAtTheMeasuredHeight) {
	OneBall game({0.0f, 0.0f, 200.0f});
	game.tick(5 * 120);
	EXPECT_NEAR(game.ball().location.z, figures::kBallRestHeight, 0.05f);
	EXPECT_LT(length(game.ball().velocity), 0.5f);
	EXPECT_EQ(game.ball().location.x, 0.0f);
}

struct Drop {
	float from;
	float rebound; // the centre's height at the top of the first rebound, without drag
};

class BallDrop : public ::testing::TestWithParam<Drop> {};

// The game's restitution against the floor, set for the pair: the engine's
// product of two bodies' values would give a far lower rebound.
TEST_P(BallDrop, ReboundsAsMeasured) {
	const Drop drop = GetParam();
	OneBall game({0.0f, 0.0f, drop.from});
	float in = 0.0f, out = 0.0f, top = 0.0f;
	for (int i = 0; i < 10 * 120 && top == 0.0f; ++i) {
		const float vz = game.ball().velocity.z;
		game.tick();
		if (vz < 0.0f && game.ball().velocity.z > 0.0f) {
			in = vz;
			out = game.ball().velocity.z;
		} else if (out > 0.0f && game.ball().velocity.z <= 0.0f) {
			top = game.ball().location.z;
		}
	}
	ASSERT_GT(top, 0.0f) << "no rebound from " << drop.from;
	EXPECT_NEAR(-out / in, figures::kBallArena.restitution, 0.002f) << drop.from;
	// The drag takes a few per cent off the height the figure leaves it out of.
	const float rise = drop.rebound - figures::kBallRestHeight;
	EXPECT_LT(top, drop.rebound + 3.0f) << drop.from;
	EXPECT_GT(top, drop.rebound - 0.1f * rise) << drop.from;
}

INSTANTIATE_TEST_SUITE_P(Heights, BallDrop,
	::testing::Values(Drop{1000.0f, 418.0f}, Drop{500.0f, 238.0f}, Drop{2000.0f, 778.0f}),
	[](const auto& row) { return "from_" + test_names::caseName(test_names::number(row.param.from)); });

TEST(Ball, PerfectlyStillItStaysWhereItIsUntilItMoves) {
	OneBall game({0.0f, 0.0f, 500.0f});
	game.ball().velocity = {};
	game.tick(2 * 120);
	EXPECT_EQ(game.ball().location.z, 500.0f);
	EXPECT_EQ(length(game.ball().velocity), 0.0f);
	// Spin alone is enough to wake it.
	game.ball().angularVelocity = {1.0f, 0.0f, 0.0f};
	game.tick(60);
	EXPECT_LT(game.ball().location.z, 450.0f);
}

TEST(Ball, FlyingFreelyKeepsThreePercentLessSpeedEverySecond) {
	OneBall game({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.ball().velocity = {1000.0f, 500.0f, 0.0f};
	const float before = length(game.ball().velocity);
	game.tick(120);
	EXPECT_NEAR(length(game.ball().velocity) / before, 0.97f, 1e-4f);
	EXPECT_NEAR(game.ball().location.z, 1000.0f, 1e-3f);
}

TEST(Ball, SpeedAndSpinStayWithinTheirLimits) {
	OneBall game({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.ball().velocity = {0.0f, 9000.0f, 0.0f};
	game.ball().angularVelocity = {0.0f, 0.0f, 20.0f};
	game.tick();
	// Held to them before the step, so that the tick moves it no farther than
	// its top speed does; then the tick's drag.
	EXPECT_NEAR(length(game.ball().velocity),
		figures::kBallMaxSpeed * std::pow(figures::kBallDragPerSecond, figures::kTickSeconds), 0.05f);
	EXPECT_LT(length(game.ball().location - Vec3{0.0f, 0.0f, 1000.0f}), figures::kBallMaxSpeed / 120.0f + 0.01f);
	EXPECT_NEAR(length(game.ball().angularVelocity), figures::kBallMaxAngularSpeed, 1e-4f);
}

TEST(Ball, RollingAlongTheFloorTurnsIntoSpin) {
	OneBall game({0.0f, 0.0f, figures::kBallRestHeight});
	game.ball().velocity = {1000.0f, 0.0f, 0.0f};
	game.tick(60);
	// Friction rolls it: about +y for a ball moving along +x (ω × r = v, r up
	// from the contact).
	EXPECT_GT(game.ball().angularVelocity.y, 1.0f);
	EXPECT_GT(game.ball().velocity.x, 500.0f);
}

} // namespace
