#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/GameFixture.h"
#include "tests/support/CaseName.h"
#include "sim/game/BallSteps.h"

using namespace sim::game;
using sim::game::testing::OneCarArena;

namespace {

constexpr float kR = Arena::kBallRadius;
// The hitbox as the game has it: 118.01 long, 36.16 high, its centre 13.88
// ahead of and 20.75 above the car's origin.
constexpr float kFrontOfBox = 13.88f + 118.01f / 2;
constexpr float kBoxCentreHeight = 20.75f;
constexpr float kTopOfBox = 20.75f + 36.16f / 2;

// The extra impulse's strength factor, as the game publishes it.
float published(float relativeSpeed) {
	const float s = std::fmin(relativeSpeed, 4600.0f);
	if (s <= 500.0f) return 0.65f;
	if (s <= 2300.0f) return 0.65f + (0.55f - 0.65f) * (s - 500.0f) / 1800.0f;
	return 0.55f + (0.30f - 0.55f) * (s - 2300.0f) / 2300.0f;
}

CarState carAt(Vec3 location, Vec3 velocity) {
	CarState car;
	car.id = 1;
	car.location = location;
	car.velocity = velocity;
	return car;
}

struct SquareHit {
	float carSpeed;
	float ballSpeed; // along x, towards the car when negative
};

void PrintTo(const SquareHit& hit, std::ostream* out) {
	*out << "car at " << hit.carSpeed << " uu/s, ball at " << hit.ballSpeed << " uu/s";
}

class SquareHits : public ::testing::TestWithParam<SquareHit> {};

// A ball met square on by the car's nose bounces off with a little of the
// closing speed and takes the extra impulse along the car-to-ball line,
// its height part scaled by 0.35 and its part along the nose by 0.65.
TEST_P(SquareHits, GiveTheBallBounceAndExtraImpulse) {
	const SquareHit hit = GetParam();
	const CarState car = carAt({0, 0, 17}, {hit.carSpeed, 0, 0});
	BallState ball;
	ball.location = {kFrontOfBox + kR - 1.0f, 0.0f, 17.0f + kBoxCentreHeight};
	ball.velocity = {hit.ballSpeed, 0, 0};
	ASSERT_TRUE(bounceOffCar(ball, car));

	const float relative = std::fabs(hit.carSpeed - hit.ballSpeed);
	const float strength = std::fmin(relative, 4600.0f) * published(relative);
	// From the car's origin to the ball, pushed back onto the box's face.
	const float dx = (kFrontOfBox + kR) * 0.65f, dz = kBoxCentreHeight * 0.35f;
	const float dLength = std::hypot(dx, dz);
	const float bounced = hit.ballSpeed + 1.1f * relative;
	EXPECT_NEAR(ball.velocity.x, bounced + strength * dx / dLength, 0.05f);
	EXPECT_NEAR(ball.velocity.z, strength * dz / dLength, 0.05f);
	EXPECT_FLOAT_EQ(ball.velocity.y, 0.0f);
	EXPECT_NEAR(ball.location.x, kFrontOfBox + kR, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(BySpeed, SquareHits,
	::testing::Values(SquareHit{300, 0}, SquareHit{500, 0}, SquareHit{1400, 0}, SquareHit{2300, 0},
		SquareHit{1000, -1300}, // 2300 apart
		SquareHit{2300, -2300}, // 4600 apart
		SquareHit{2300, -3000}  // 5300 apart: the strength stops growing at 4600
		),
	[](const auto& test) {
		return test_names::caseName(
			"car " + test_names::number(test.param.carSpeed) + " ball " + test_names::number(test.param.ballSpeed));
	});

TEST(BallContact, ABallFallingOnTheRoofIsThrownMostlyUpAndALittleForward) {
	const CarState car = carAt({0, 0, 17}, {});
	BallState ball;
	ball.location = {0.0f, 0.0f, 17.0f + kTopOfBox + kR - 2.0f};
	ball.velocity = {0, 0, -1000};
	ASSERT_TRUE(bounceOffCar(ball, car));
	const float dx = 0.0f * 0.65f, dz = (kTopOfBox + kR) * 0.35f;
	const float strength = 1000.0f * published(1000.0f);
	EXPECT_NEAR(ball.velocity.z, -1000.0f + 1100.0f + strength * dz / std::hypot(dx, dz), 0.05f);
	EXPECT_NEAR(ball.velocity.x, 0.0f, 1e-3f);
}

TEST(BallContact, ABallMovingAwayIsOnlyKeptOutOfTheBox) {
	const CarState car = carAt({0, 0, 17}, {500, 0, 0});
	BallState ball;
	ball.location = {kFrontOfBox + kR - 10.0f, 0.0f, 17.0f + kBoxCentreHeight};
	ball.velocity = {900, 0, 0};
	ASSERT_TRUE(bounceOffCar(ball, car));
	EXPECT_FLOAT_EQ(ball.velocity.x, 900.0f);
	EXPECT_NEAR(ball.location.x, kFrontOfBox + kR, 1e-3f);
}

TEST(BallContact, TheBoxTurnsAndGrowsWithTheCar) {
	// Nose along +y, twice the size: the ball 250 uu ahead along +y touches,
	// the same ball along +x does not.
	CarState car = carAt({0, 0, 17}, {});
	car.yaw = 16384.0f;
	car.scale = 2.0f;
	BallState ahead;
	ahead.location = {0.0f, 2 * kFrontOfBox + kR - 5.0f, 17.0f + 2 * kBoxCentreHeight};
	BallState beside;
	beside.location = {2 * kFrontOfBox + kR - 5.0f, 0.0f, 17.0f + 2 * kBoxCentreHeight};
	EXPECT_TRUE(touches(car, ahead));
	EXPECT_FALSE(touches(car, beside));
}

// Balls all round the box, from well inside to just past where they touch,
// for cars turned every way and of several sizes: the contact step finds
// every touch the exact test finds, and no other.
TEST(BallContact, EveryTouchIsFoundWhereverTheBallIs) {
	const float scales[] = {0.3f, 1.0f, 2.5f, -1.5f};
	const Vec3 turns[] = {{0, 0, 0}, {5000, 12000, -3000}, {-16000, 30000, 9000}, {16384, -8000, 32000}};
	int touching = 0;
	for (const float scale : scales) {
		for (const Vec3& turn : turns) {
			CarState car = carAt({300, -200, 80}, {400, 0, 0});
			car.scale = scale;
			car.pitch = turn.x;
			car.yaw = turn.y;
			car.roll = turn.z;
			for (int i = 0; i < 2000; ++i) {
				// Directions spread over the sphere, distances out to past the corners.
				const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 2000.0f;
				const float around = 2.39996f * static_cast<float>(i);
				const float flat = std::sqrt(1.0f - z * z);
				const float reach = (20.0f + static_cast<float>(i % 50) * 2.0f) * std::fabs(scale) + kR;
				BallState ball;
				ball.location = car.location
					+ Vec3{flat * std::cos(around), flat * std::sin(around), z} * reach;
				const bool exact = touches(car, ball);
				touching += exact ? 1 : 0;
				EXPECT_EQ(bounceOffCar(ball, car), exact) << "scale " << scale << ", ball " << i;
			}
		}
	}
	// The sweep reaches both sides of the surface.
	EXPECT_GT(touching, 1000);
	EXPECT_LT(touching, 30000);
}

TEST(BallContact, DrivingIntoTheBallSendsItAheadFasterThanTheCar) {
	OneCarArena game;
	game.arena.addBall({-2000.0f, 0.0f, kR});
	game.car().controls.throttle = 1.0f;
	game.car().controls.boost = true;
	game.tick(120);
	const BallState& ball = game.arena.balls().front();
	EXPECT_GT(ball.location.x, game.car().location.x + kFrontOfBox + kR);
	EXPECT_GT(ball.velocity.x, game.car().velocity.x);
	EXPECT_NEAR(ball.location.y, 0.0f, 1e-3f);
}

TEST(Spawning, APlaceOnTheBallIsMovedBackClearOfIt) {
	Arena arena;
	arena.addBall({0.0f, 0.0f, kR});
	const Vec3 at = arena.clearOfBalls({0.0f, 0.0f, 17.0f}, 16384.0f);
	const CarState& car = arena.addCar(at, 0.0f, 16384.0f, 0.0f);
	EXPECT_FALSE(touches(car, arena.balls().front()));
	// Back along its heading (+y), no further than it takes.
	EXPECT_NEAR(car.location.x, 0.0f, 1e-3f);
	EXPECT_LT(car.location.y, -100.0f);
	EXPECT_GT(car.location.y, -(kFrontOfBox + kR) - 10.0f);
	// Away from the ball nothing moves.
	const Vec3 far = arena.clearOfBalls({1000.0f, 0.0f, 17.0f}, 0.0f);
	EXPECT_FLOAT_EQ(far.x, 1000.0f);
	EXPECT_FLOAT_EQ(far.y, 0.0f);
}

struct Shot {
	const char* name;
	Vec3 from;
	Vec3 velocity;
	int team; // -1: no goal
};

void PrintTo(const Shot& shot, std::ostream* out) {
	*out << shot.name;
}

class Shots : public ::testing::TestWithParam<Shot> {};

TEST_P(Shots, ScoreOnlyThroughTheOpening) {
	const Shot shot = GetParam();
	Arena arena;
	BallState& ball = arena.addBall(shot.from);
	ball.velocity = shot.velocity;
	int goals = 0;
	for (int i = 0; i < 120 * 2; ++i) {
		arena.stepBalls();
		goals += static_cast<int>(arena.goalsOfLastTick().size());
		if (!arena.goalsOfLastTick().empty()) {
			EXPECT_EQ(arena.goalsOfLastTick().front(), shot.team) << shot.name;
		}
	}
	EXPECT_EQ(goals, shot.team < 0 ? 0 : 1) << shot.name;
	EXPECT_EQ(arena.score()[0], shot.team == 0 ? 1 : 0) << shot.name;
	EXPECT_EQ(arena.score()[1], shot.team == 1 ? 1 : 0) << shot.name;
	if (shot.team < 0) {
		EXPECT_LE(std::fabs(arena.balls().front().location.y), Arena::kWallY + 1e-3f) << shot.name;
	}
}

INSTANTIATE_TEST_SUITE_P(AtTheGoals, Shots,
	::testing::Values(Shot{"rolled into +y", {0, 4000, kR}, {0, 2500, 0}, 0},
		Shot{"rolled into -y", {300, -4000, kR}, {0, -2500, 0}, 1},
		Shot{"just inside the post", {893 - kR - 1, 4500, kR}, {0, 2500, 0}, 0},
		Shot{"wide of the post", {893 + 10, 4500, kR}, {0, 2500, 0}, -1},
		Shot{"over the crossbar", {0, 4700, 700}, {0, 2500, 300}, -1},
		Shot{"along the side wall", {3000, 4000, kR}, {0, 2500, 0}, -1}),
	test_names::ByName());

TEST(Goals, TheBallRestsInTheNetThenStandsAtTheCentre) {
	Arena arena;
	BallState& ball = arena.addBall({0, 5000, kR});
	ball.velocity = {0, 3000, 0};
	int tick = 0;
	while (arena.goalsOfLastTick().empty() && tick < 120) {
		arena.stepBalls();
		++tick;
	}
	ASSERT_EQ(arena.score()[0], 1);
	const Vec3 inNet = arena.balls().front().location;
	EXPECT_GT(inNet.y, Arena::kWallY + kR);
	arena.stepBalls();
	EXPECT_FLOAT_EQ(arena.balls().front().location.y, inNet.y);
	for (int i = 1; i < Arena::kKickoffPauseTicks; ++i) arena.stepBalls();
	const BallState& back = arena.balls().front();
	EXPECT_FLOAT_EQ(back.location.x, 0.0f);
	EXPECT_FLOAT_EQ(back.location.y, 0.0f);
	EXPECT_FLOAT_EQ(back.location.z, kR);
	EXPECT_FLOAT_EQ(length(back.velocity), 0.0f);
	EXPECT_EQ(arena.score()[0], 1);
}

TEST(Trails, KeepTheLastThreeSecondsOfEachCar) {
	OneCarArena game;
	game.car().controls.throttle = 1.0f;
	game.tick(120 * 5);
	const auto trail = game.arena.trails().of(game.carId);
	ASSERT_EQ(trail.size(), static_cast<std::size_t>(CarTrails::kPoints));
	EXPECT_LT(trail.front().x, trail.back().x); // oldest first
	// The newest point is where the car ended the last recording tick.
	EXPECT_NEAR(trail.back().x, game.car().location.x, 1e-3f);
	// The oldest is about 3 s back: the car drove over 3000 uu since.
	EXPECT_GT(trail.back().x - trail.front().x, 3000.0f);
	game.arena.removeCar(game.carId);
	game.arena.addCar({0, -1000, 17});
	game.tick(0);
	game.arena.stepBalls();
	game.arena.stepBalls();
	game.arena.stepBalls();
	game.arena.stepBalls();
	EXPECT_TRUE(game.arena.trails().of(game.carId).empty());
}

} // namespace
