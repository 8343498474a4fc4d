#include <gtest/gtest.h>

#include <cmath>

#include "sim/game/Figures.h"
#include "sim/game/car/AfterStep.h"
#include "tests/game/CarFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::forwardOf;
using sim::game::testing::OneCar;
using sim::game::testing::speedOf;

namespace {

// The local car (A, team 0) behind another one (B) on the floor, both
// noses along +x; A driving at B at `speed`.
struct TwoCars : OneCar {
	std::uint32_t otherId;

	TwoCars(float speed, int otherTeam) {
		car().location = {-600.0f, 0.0f, 17.0f};
		otherId = arena.addCar({0.0f, 0.0f, 17.0f}, 0.0f, 0.0f, 0.0f, otherTeam).id;
		settle();
		car().velocity = {speed, 0.0f, 0.0f};
		car().boost = 100.0f;
		car().controls.throttle = 1.0f;
		car().controls.boost = speed > 1410.0f;
	}
	CarState& other() { return *arena.car(otherId); }
	// Ticks until B has moved; false if it never did.
	bool untilHit() {
		for (int i = 0; i < 120; ++i) {
			tick();
			if (other().velocity.x > 50.0f || other().demolished) {
				return true;
			}
		}
		return false;
	}
};

TEST(Bump, DrivingIntoACarSendsItOffAlongTheCurveAndUp) {
	TwoCars game(1400.0f, 1);
	ASSERT_TRUE(game.untilHit());
	// The ground curve at 1400, added to what the contact gave (about half of
	// 1.1 × 1400 between equal masses): 1100 along A's direction, 278 up B's roof.
	EXPECT_NEAR(game.other().velocity.x, 1100.0f + 770.0f, 80.0f);
	EXPECT_NEAR(game.other().velocity.z, 278.0f, 40.0f);
	EXPECT_FALSE(game.other().demolished);
	// A is slowed by the contact and stays behind.
	EXPECT_LT(game.car().location.x, game.other().location.x - 100.0f);
	EXPECT_LT(forwardOf(game.car()), 1400.0f);
}

TEST(Bump, CarsDoNotPassThroughEachOther) {
	TwoCars game(900.0f, 0);
	game.car().controls.throttle = 0.0f; // coasting into it
	ASSERT_TRUE(game.untilHit());
	game.tick(2 * 120);
	// Nose to tail: the hitboxes, 118 long, keep the centres apart.
	EXPECT_LT(game.car().location.x, game.other().location.x - 110.0f);
	EXPECT_GT(game.other().velocity.x, -1.0f);
}

TEST(Demolition, ASupersonicCarOfTheOtherTeamTakesTheCarOffTheFieldForThreeSeconds) {
	TwoCars game(2300.0f, 1);
	game.tick();
	ASSERT_TRUE(game.car().supersonic);
	ASSERT_TRUE(game.untilHit());
	EXPECT_TRUE(game.other().demolished);
	EXPECT_EQ(game.arena.carsOnField(), 1);
	const int spawns = game.other().spawnCount;
	game.tick(3 * 120 - 2);
	EXPECT_TRUE(game.other().demolished);
	game.tick(2);
	EXPECT_FALSE(game.other().demolished);
	EXPECT_EQ(game.arena.carsOnField(), 2);
	EXPECT_EQ(game.other().spawnCount, spawns + 1);
	// At one of orange's respawn spots (blue's turned about the centre), at rest.
	EXPECT_NEAR(std::fabs(game.other().location.y), 4608.0f, 1.0f);
	EXPECT_GT(game.other().location.y, 0.0f);
	EXPECT_LT(speedOf(game.other()), 50.0f);
	game.tick(60);
	EXPECT_TRUE(game.other().onGround);
}

TEST(Demolition, ATeammateIsOnlyBumped) {
	TwoCars game(2300.0f, 0);
	ASSERT_TRUE(game.untilHit());
	EXPECT_FALSE(game.other().demolished);
	EXPECT_GT(game.other().velocity.x, 1500.0f);
}

TEST(Supersonic, FromItsSpeedAndKeptJustBelowItForASecond) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.car().velocity = {2250.0f, 0.0f, 0.0f};
	game.tick();
	EXPECT_TRUE(game.car().supersonic);
	game.car().velocity = {2150.0f, 0.0f, 0.0f};
	game.tick(119);
	EXPECT_TRUE(game.car().supersonic);
	game.tick(2);
	EXPECT_FALSE(game.car().supersonic);
	game.car().velocity = {2250.0f, 0.0f, 0.0f};
	game.tick();
	game.car().velocity = {2050.0f, 0.0f, 0.0f};
	game.tick();
	EXPECT_FALSE(game.car().supersonic);
}

// The extra velocity a touch gives the ball, at most once per car in two
// ticks, worked out from the two as the step found them: where the step
// left the ball does not turn it.
TEST(BallTouch, TheExtraVelocityComesAtMostEveryOtherTick) {
	CarState car;
	car.orientation = {}; // nose along +x
	car.shownRotation = {0.0f, 0.0f, 0.0f};
	car.location = {0.0f, 0.0f, 17.0f};
	CarState before = car;
	before.velocity = {1000.0f, 0.0f, 0.0f};
	BallState ballBefore;
	ballBefore.location = {150.0f, 0.0f, 60.0f};
	BallState ball;
	ball.location = {0.0f, 150.0f, 60.0f};
	const auto touch = [&] { car::giveBallTouch(car, before, ball, ballBefore); };
	touch();
	// 1000 × k(1000), k 0.6222 there; along the line from the car, its height
	// part scaled by 0.35, then 0.35 of its part along the nose taken off.
	const float k = 0.65f - 0.05f * 500.0f / 900.0f;
	EXPECT_NEAR(length(ball.velocity), 1000.0f * k, 0.5f);
	EXPECT_GT(ball.velocity.x, 0.0f);
	EXPECT_GT(ball.velocity.z, 0.0f);
	EXPECT_EQ(ball.velocity.y, 0.0f);
	const Vec3 once = ball.velocity;
	touch();
	EXPECT_EQ(ball.velocity.x, once.x);
	car::advanceTimers(car, 1.0f / 120.0f);
	touch();
	EXPECT_EQ(ball.velocity.x, once.x);
	car::advanceTimers(car, 1.0f / 120.0f);
	touch();
	EXPECT_GT(ball.velocity.x, once.x);
}

TEST(BallTouch, DrivingIntoTheBallSendsItAheadFasterThanTheCar) {
	OneCar game;
	game.arena.addBall({-2700.0f, 0.0f, figures::kBallRestHeight});
	game.settle();
	game.car().controls.throttle = 1.0f;
	game.car().controls.boost = true;
	const BallState& ball = game.arena.balls().front();
	for (int i = 0; i < 120 && ball.velocity.x == 0.0f; ++i) {
		game.tick();
	}
	ASSERT_GT(ball.velocity.x, 0.0f);
	game.tick(2);
	EXPECT_GT(ball.velocity.x, forwardOf(game.car()) + 200.0f);
	EXPECT_NEAR(ball.location.y, 0.0f, 1.0f);
}

struct BodyCase {
	const char* name;
	float restHeight;
};

class Bodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(Bodies, EachRestsAtItsMeasuredHeight) {
	const BodyCase c = GetParam();
	OneCar game;
	for (std::size_t i = 0; i < figures::kBodies.size(); ++i) {
		if (std::string(figures::kBodies[i].name) == c.name) {
			game.car().body = static_cast<int>(i);
		}
	}
	game.tick(3 * 120);
	EXPECT_NEAR(game.car().location.z, c.restHeight, 0.1f) << c.name;
	EXPECT_EQ(game.car().wheelsTouching, 4) << c.name;
	EXPECT_LT(speedOf(game.car()), 1.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Measured, Bodies,
	::testing::Values(BodyCase{"common", 17.01f}, BodyCase{"flat", 17.05f}, BodyCase{"low", 18.65f},
		BodyCase{"long", 18.33f}, BodyCase{"mid", 17.00f}),
	test_names::ByName());

TEST(Bodies, ChangingTheBodyOrScaleRebuildsTheHitbox) {
	OneCar game;
	game.settle();
	game.car().scale = 2.0f;
	game.tick(2 * 120);
	// Twice the size stands twice as high on springs as stiff as before, which
	// give the same 1.95 uu under the car's weight: 2 × 18.98 - 1.95.
	EXPECT_NEAR(game.car().location.z, 36.0f, 0.3f);
	EXPECT_EQ(game.car().wheelsTouching, 4);
	game.car().scale = 1.0f;
	game.car().body = 5; // tall
	game.tick(2 * 120);
	EXPECT_EQ(game.car().wheelsTouching, 4);
	EXPECT_GT(game.car().location.z, 17.5f);
}

} // namespace
