// Nothing leaves the arena and nothing blows up: balls and cars sent at every
// kind of surface as fast as they go, four cars driven at random with the
// ball for ten minutes of game time, a car on its roof, and the same run
// twice giving the same states to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sim/game/Figures.h"
#include "tests/game/CarFixture.h"
#include "tests/game/arena/EscapeAims.h"

using namespace sim::game;
using sim::game::arena::testing::EscapeAim;
using sim::game::arena::testing::escapeAims;
using sim::game::testing::OneCar;
using sim::game::testing::speedOf;

namespace {

// Within the closed field or one of the goals (a point of a body: its centre).
bool insideArena(Vec3 p) {
	constexpr float kSlack = 0.5f;
	if (!isFinite(p) || p.z < -kSlack || p.z > figures::kCeilingZ + kSlack
		|| std::fabs(p.x) > figures::kSideWallX + kSlack
		|| std::fabs(p.x) + std::fabs(p.y) > arena::figures::kCornerWallSum + kSlack) {
		return false;
	}
	if (std::fabs(p.y) <= figures::kBackWallY + kSlack) {
		return true;
	}
	return std::fabs(p.x) <= figures::kGoalHalfWidth + kSlack && std::fabs(p.y) <= arena::figures::kGoalBackY + kSlack
		&& p.z <= figures::kGoalHeight + kSlack;
}

// Pitch and yaw (rotation units) of a nose along d.
Euler facing(Vec3 d) {
	return {std::asin(d.z) * kUnitsPerRadian, std::atan2(d.y, d.x) * kUnitsPerRadian, 0.0f};
}

class Escape : public ::testing::TestWithParam<EscapeAim> {};

// The physics alone, so that a ball through a goal's mouth goes on to the
// net instead of resting where it scored.
TEST_P(Escape, ABallAt6000StaysInside) {
	const EscapeAim aim = GetParam();
	PhysicsWorld world;
	std::vector<CarState> cars;
	std::vector<BallState> balls(1);
	BallState& ball = balls.front();
	ball.id = 1;
	ball.location = aim.start;
	ball.velocity = aim.direction * figures::kBallMaxSpeed;
	const Rules rules;
	float nearest = 1e9f;
	for (int i = 0; i < 3 * 120; ++i) {
		world.step(cars, balls, rules);
		ASSERT_TRUE(insideArena(ball.location)) << aim.target << " at tick " << i;
		nearest = std::fmin(nearest, length(ball.location - aim.aim));
	}
	// It got there.
	EXPECT_LT(nearest, 2.0f * figures::kBallRadius) << aim.target;
}

TEST_P(Escape, ACarAt2300StaysInside) {
	const EscapeAim aim = GetParam();
	OneCar game;
	const Euler nose = facing(aim.direction);
	game.putInAir(aim.start, nose.yaw);
	game.car().pitch = nose.pitch;
	game.car().velocity = aim.direction * figures::kCarMaxSpeed;
	game.car().controls.throttle = 1.0f;
	float nearest = 1e9f;
	for (int i = 0; i < 3 * 120; ++i) {
		game.tick();
		ASSERT_TRUE(insideArena(game.car().location)) << aim.target << " at tick " << i;
		nearest = std::fmin(nearest, length(game.car().location - aim.aim));
	}
	// Its origin, up to a car's length from where its nose met the surface.
	EXPECT_LT(nearest, 250.0f) << aim.target;
}

std::string aimName(const ::testing::TestParamInfo<EscapeAim>& aim) {
	std::string name = aim.param.target;
	for (char& c : name) {
		if (!std::isalnum(static_cast<unsigned char>(c))) {
			c = '_';
		}
	}
	return name;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Escape, ::testing::ValuesIn(escapeAims()), aimName);

// Four cars, two a team, and the ball, every car's input changed to a random
// one every 2 to 60 ticks.
struct RandomMatch {
	Arena arena;
	std::mt19937 random{20261217u};
	std::vector<int> ticksLeft;

	RandomMatch() {
		arena.addBall({0.0f, 0.0f, figures::kBallRestHeight});
		const Vec3 spots[] = {{-2048.0f, -2560.0f, 17.0f}, {2048.0f, -2560.0f, 17.0f}, {-2048.0f, 2560.0f, 17.0f},
			{2048.0f, 2560.0f, 17.0f}};
		for (int i = 0; i < 4; ++i) {
			arena.addCar(spots[i], 0.0f, i < 2 ? 16384.0f : -16384.0f, 0.0f, i < 2 ? 0 : 1);
		}
		ticksLeft.assign(4, 0);
	}
	// A number in [lo, hi], from the generator's own output (the same everywhere).
	float between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random() % 10001u) / 10000.0f; }
	void tick() {
		for (std::size_t i = 0; i < arena.cars().size(); ++i) {
			if (--ticksLeft[i] <= 0) {
				ticksLeft[i] = 2 + static_cast<int>(random() % 59u);
				CarControls& in = arena.cars()[i].controls;
				in.throttle = between(-1.0f, 1.0f);
				in.steer = between(-1.0f, 1.0f);
				in.pitch = between(-1.0f, 1.0f);
				in.yaw = between(-1.0f, 1.0f);
				in.roll = between(-1.0f, 1.0f);
				in.jump = random() % 4u == 0;
				in.boost = random() % 3u == 0;
				in.handbrake = random() % 5u == 0;
			}
		}
		for (CarState& car : arena.cars()) {
			arena.stepCar(car);
		}
		arena.stepBalls();
	}
};

TEST(Escape, FourCarsAtRandomAndTheBallForTenMinutesStayInsideFiniteAndWithinTheLimits) {
	RandomMatch match;
	int demolitions = 0, goals = 0;
	for (int t = 0; t < 10 * 60 * 120; ++t) {
		match.tick();
		goals += static_cast<int>(match.arena.goalsOfLastTick().size());
		for (const CarState& car : match.arena.cars()) {
			if (car.demolished) {
				demolitions += car.memory.respawnSeconds == figures::kRespawnSeconds ? 1 : 0;
				continue;
			}
			ASSERT_TRUE(insideArena(car.location)) << "car " << car.id << " at tick " << t;
			ASSERT_TRUE(isFinite(car.velocity) && isFinite(car.angularVelocity)) << "car " << car.id << " at " << t;
			ASSERT_LE(speedOf(car), figures::kCarMaxSpeed * 1.0001f) << "car " << car.id << " at tick " << t;
			ASSERT_LE(length(car.angularVelocity), figures::kCarMaxAngularSpeed * 1.0001f) << "at tick " << t;
			ASSERT_GE(car.boost, 0.0f);
			ASSERT_LE(car.boost, 100.0f);
			ASSERT_EQ(car.unsoundSteps, 0);
		}
		const BallState& ball = match.arena.balls().front();
		ASSERT_TRUE(insideArena(ball.location)) << "the ball at tick " << t;
		ASSERT_LE(length(ball.velocity), figures::kBallMaxSpeed * 1.0001f) << "at tick " << t;
		ASSERT_LE(length(ball.angularVelocity), figures::kBallMaxAngularSpeed * 1.0001f) << "at tick " << t;
	}
	std::printf("ten minutes: %d goals, %d demolitions\n", goals, demolitions);
}

// Every float of every car and ball, for comparing two runs bit by bit.
std::vector<std::uint32_t> bitsOf(const Arena& arena) {
	std::vector<std::uint32_t> bits;
	const auto put = [&](float f) {
		std::uint32_t b;
		std::memcpy(&b, &f, sizeof b);
		bits.push_back(b);
	};
	for (const CarState& car : arena.cars()) {
		for (float f : {car.location.x, car.location.y, car.location.z, car.velocity.x, car.velocity.y, car.velocity.z,
				 car.angularVelocity.x, car.angularVelocity.y, car.angularVelocity.z, car.orientation.w,
				 car.orientation.x, car.orientation.y, car.orientation.z, car.boost}) {
			put(f);
		}
	}
	for (const BallState& ball : arena.balls()) {
		for (float f :
			{ball.location.x, ball.location.y, ball.location.z, ball.velocity.x, ball.velocity.y, ball.velocity.z}) {
			put(f);
		}
	}
	return bits;
}

TEST(Determinism, TheSameInputsFromTheSameStartGiveTheSameStatesToTheBit) {
	RandomMatch first, second;
	for (int t = 0; t < 20 * 120; ++t) {
		first.tick();
		second.tick();
	}
	EXPECT_EQ(bitsOf(first.arena), bitsOf(second.arena));
}

TEST(Righting, ACarOnItsRoofJumpsBackOntoItsWheels) {
	OneCar game;
	game.car().location = {0.0f, 0.0f, 40.0f};
	game.car().roll = 32768.0f;
	game.tick(120);
	ASSERT_LT(roofVector(game.car()).z, -0.9f);
	ASSERT_EQ(game.car().wheelsTouching, 0);
	game.car().controls.jump = true;
	game.tick(2);
	game.car().controls.jump = false;
	game.tick(2 * 120);
	EXPECT_GT(roofVector(game.car()).z, 0.99f);
	EXPECT_EQ(game.car().wheelsTouching, 4);
	EXPECT_TRUE(game.car().onGround);
}

TEST(Righting, ACarPutDownOnItsSideFallsBackOntoItsWheels) {
	OneCar game;
	game.car().location = {0.0f, 0.0f, 50.0f};
	game.car().roll = 16384.0f;
	game.tick(3 * 120);
	EXPECT_GT(roofVector(game.car()).z, 0.99f);
	EXPECT_EQ(game.car().wheelsTouching, 4);
}

} // namespace
