// The game around the physics: physics off, unsound input and rules, added
// torque, goals and kickoff, spawning clear of the ball, trails.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "sim/game/Figures.h"
#include "tests/game/CarFixture.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using sim::game::testing::forwardOf;
using sim::game::testing::OneCar;
using sim::game::testing::speedOf;

namespace {

TEST(PhysicsOff, NothingMovesAndAnAddedTorqueIsDropped) {
	OneCar game;
	game.arena.physicsEnabled = false;
	game.car().velocity = {1000.0f, 0.0f, 0.0f};
	game.car().pendingTorque = {0.0f, 0.0f, 500.0f};
	game.car().controls.throttle = 1.0f;
	const long before = game.arena.ticksEnded();
	game.tick(10);
	EXPECT_EQ(game.car().location.x, -3000.0f);
	EXPECT_EQ(game.car().velocity.x, 1000.0f);
	EXPECT_EQ(game.car().pendingTorque.z, 0.0f);
	EXPECT_EQ(game.arena.ticksEnded(), before + 10);
	// On again: the torque given while off never acts.
	game.arena.physicsEnabled = true;
	game.car().velocity = {};
	game.tick();
	EXPECT_NEAR(game.car().angularVelocity.z, 0.0f, 1e-3f);
}

TEST(AddedTorque, ActsThroughTheInertiaInTheEnginesUnits) {
	OneCar game;
	game.putInAir({0.0f, 0.0f, 1000.0f});
	game.rules.gravity = 0.0f;
	game.tick(2);
	game.car().pendingTorque = {0.0f, 0.0f, 1000.0f};
	game.tick();
	// Δω = τ dt / I, I about the roof 180 × 1836.6 / 50²; less a tick of the
	// air's yaw damping.
	const float inertia = 180.0f * (120.507f * 120.507f + 86.6994f * 86.6994f) / 12.0f / 2500.0f;
	EXPECT_NEAR(game.car().angularVelocity.z, 1000.0f / 120.0f / inertia, 1e-3f);
	EXPECT_EQ(game.car().pendingTorque.z, 0.0f);
	// Once: the next tick it only dies away.
	const float once = game.car().angularVelocity.z;
	game.tick();
	EXPECT_LT(game.car().angularVelocity.z, once);
}

TEST(AddedTorque, OnTheGroundTheTyresTakeMostOfItBack) {
	OneCar game;
	game.settle();
	game.car().pendingTorque = {0.0f, 0.0f, 1000.0f};
	game.tick();
	const float turned = game.car().angularVelocity.z;
	EXPECT_GT(turned, 0.02f);
	game.tick(3);
	EXPECT_LT(std::fabs(game.car().angularVelocity.z), 0.2f * turned);
}

TEST(Robustness, InputThatIsNotANumberCountsAsReleasedAndAnInfiniteOneAsFull) {
	OneCar game;
	game.settle();
	game.car().controls.throttle = std::numeric_limits<float>::quiet_NaN();
	game.tick(30);
	EXPECT_LT(speedOf(game.car()), 1.0f);
	game.car().controls.throttle = std::numeric_limits<float>::infinity();
	game.tick();
	EXPECT_NEAR(forwardOf(game.car()) * 120.0f, 1600.0f, 20.0f);
	// The input itself is left as it was given.
	EXPECT_TRUE(std::isinf(game.car().controls.throttle));
}

TEST(Robustness, ATickThatOverflowsIsThrownAwayForTheCarAlone) {
	OneCar game;
	// Turned half-way between the axes, so that the largest finite torque
	// about x and y overflows in the car's own axes.
	game.car().yaw = 8192.0f;
	game.settle();
	const Vec3 sound = game.car().location;
	game.car().pendingTorque = {3.4e38f, 3.4e38f, 0.0f};
	game.tick();
	EXPECT_EQ(game.car().unsoundSteps, 1);
	EXPECT_TRUE(isFinite(game.car().location));
	EXPECT_NEAR(game.car().location.z, sound.z, 1.0f);
	game.tick(60);
	EXPECT_EQ(game.car().unsoundSteps, 1);
	EXPECT_TRUE(game.car().onGround);
}

TEST(Robustness, AHugeScaleKeepsTheCarInsideAndFinite) {
	OneCar game;
	game.car().scale = 200.0f;
	game.car().velocity = {1000.0f, 1000.0f, 0.0f};
	game.tick(120);
	EXPECT_TRUE(isFinite(game.car().location));
	EXPECT_LT(std::fabs(game.car().location.x), figures::kSideWallX);
	EXPECT_LT(game.car().location.z, figures::kCeilingZ);
	EXPECT_EQ(game.car().scale, 200.0f);
}

struct Shot {
	const char* name;
	Vec3 from;
	Vec3 velocity;
	int blue, orange; // the score after it
};

class Shots : public ::testing::TestWithParam<Shot> {};

TEST_P(Shots, ScoreOnlyThroughTheMouth) {
	const Shot s = GetParam();
	OneCar game;
	game.arena.clearCars();
	BallState& ball = game.arena.addBall(s.from);
	ball.velocity = s.velocity;
	int goals = 0;
	for (int i = 0; i < 3 * 120; ++i) {
		game.tick();
		goals += static_cast<int>(game.arena.goalsOfLastTick().size());
	}
	EXPECT_EQ(game.arena.score()[0], s.blue) << s.name;
	EXPECT_EQ(game.arena.score()[1], s.orange) << s.name;
	EXPECT_EQ(goals, s.blue + s.orange) << s.name;
}

INSTANTIATE_TEST_SUITE_P(AtTheGoals, Shots,
	::testing::Values(Shot{"into orange's goal", {0.0f, 4000.0f, 93.15f}, {0.0f, 2500.0f, 0.0f}, 1, 0},
		Shot{"into blue's goal", {300.0f, -4000.0f, 300.0f}, {0.0f, -2500.0f, 100.0f}, 0, 1},
		Shot{"wide of the post", {1200.0f, 4000.0f, 93.15f}, {0.0f, 2500.0f, 0.0f}, 0, 0},
		Shot{"over the crossbar", {0.0f, 4000.0f, 900.0f}, {0.0f, 2500.0f, 200.0f}, 0, 0},
		Shot{"along the goal line", {-3000.0f, 5000.0f, 93.15f}, {2500.0f, 0.0f, 0.0f}, 0, 0}),
	test_names::ByName());

TEST(Goals, TheBallRestsInTheNetAWhileThenStandsAtTheCentre) {
	OneCar game;
	game.arena.clearCars();
	BallState& ball = game.arena.addBall({0.0f, 4500.0f, 93.15f});
	ball.velocity = {0.0f, 2000.0f, 0.0f};
	int tick = 0;
	while (game.arena.score()[0] == 0 && tick < 240) {
		game.tick();
		++tick;
	}
	ASSERT_EQ(game.arena.score()[0], 1);
	const Vec3 scored = ball.location;
	EXPECT_GT(scored.y, 5120.0f + 91.25f);
	game.tick(Arena::kKickoffPauseTicks - 1);
	EXPECT_EQ(ball.location.y, scored.y);
	EXPECT_EQ(length(ball.velocity), 0.0f);
	game.tick();
	EXPECT_EQ(ball.location.x, 0.0f);
	EXPECT_EQ(ball.location.y, 0.0f);
	EXPECT_EQ(ball.location.z, Arena::kBallRestHeight);
	EXPECT_EQ(length(ball.velocity), 0.0f);
	game.tick(60);
	EXPECT_EQ(game.arena.score()[0], 1);
	EXPECT_LT(length(ball.velocity), 0.5f);
}

TEST(Spawning, APlaceOnTheBallIsMovedBackClearOfIt) {
	Arena arena;
	const BallState& ball = arena.addBall({0.0f, 0.0f, Arena::kBallRestHeight});
	CarState probe;
	probe.location = {0.0f, 0.0f, 17.0f};
	probe.yaw = 16384.0f;
	EXPECT_TRUE(touches(probe, ball));
	const Vec3 clear = arena.clearOfBalls({0.0f, 0.0f, 17.0f}, 16384.0f);
	probe.location = clear;
	EXPECT_FALSE(touches(probe, ball));
	// Back along its heading (+y), no further than it takes.
	EXPECT_NEAR(clear.x, 0.0f, 1e-3f);
	EXPECT_LT(clear.y, 0.0f);
	probe.location.y += 8.0f;
	EXPECT_TRUE(touches(probe, ball));
	// Away from the ball nothing moves.
	const Vec3 far = arena.clearOfBalls({1000.0f, 0.0f, 17.0f}, 0.0f);
	EXPECT_EQ(far.x, 1000.0f);
}

TEST(Spawning, TheHitboxTurnsAndGrowsWithTheCar) {
	CarState car;
	car.location = {0.0f, 0.0f, 17.0f};
	car.yaw = 16384.0f; // nose along +y
	car.scale = 2.0f;
	BallState ahead;
	ahead.location = {0.0f, 230.0f, 40.0f};
	BallState aside;
	aside.location = {230.0f, 0.0f, 40.0f};
	EXPECT_TRUE(touches(car, ahead));
	EXPECT_FALSE(touches(car, aside));
	car.scale = 1.0f;
	EXPECT_FALSE(touches(car, ahead));
}

// A road far from where the standard arena's spots are, its spawn on it.
std::unique_ptr<Course> farRoad() {
	Track track;
	track.surface.vertices = {{50000, 50000, 0}, {54000, 50000, 0}, {54000, 51000, 0}, {50000, 51000, 0}};
	track.surface.indices = {0, 1, 2, 0, 2, 3};
	track.spawn = {50500.0f, 50500.0f, 17.0f};
	track.gates = {TrackGate{{Vec3{51000, 50000, -50}, Vec3{51000, 51000, -50}, Vec3{51000, 51000, 300},
		Vec3{51000, 50000, 300}}}};
	return std::make_unique<Course>("far", track);
}

TEST(Tracks, TheCarsDriveOnTheTracksSurfaceAndADemolishedOneComesBackAtItsSpawn) {
	Arena arena;
	arena.setTrack(farRoad());
	EXPECT_FALSE(arena.standardLayout());
	CarState& added = arena.addCar({52000.0f, 50500.0f, 60.0f});
	const std::uint32_t id = added.id;
	for (int i = 0; i < 120; ++i) {
		arena.stepCar(*arena.car(id));
		arena.stepBalls();
	}
	// Landed on the road, where the standard arena has no floor.
	EXPECT_NEAR(arena.car(id)->location.z, 17.0f, 1.0f);
	EXPECT_TRUE(arena.car(id)->onGround);
	CarState& car = *arena.car(id);
	car.demolished = true;
	car.memory.respawnSeconds = 0.5f * figures::kTickSeconds;
	arena.stepCar(car);
	arena.stepBalls();
	EXPECT_FALSE(arena.car(id)->demolished);
	EXPECT_EQ(arena.car(id)->location.x, 50500.0f);
	EXPECT_EQ(arena.car(id)->location.y, 50500.0f);
	arena.setStandardLayout();
	EXPECT_TRUE(arena.standardLayout());
	EXPECT_EQ(arena.course(), nullptr);
}

// A car driven off a track falls until it is the named distance below the
// track's lowest point; then it is back at the spawn, at rest, and the game
// says so. On the standard arena a car or ball put outside comes back at
// once, before a tick steps it.
TEST(OutOfBounds, ACarOffATrackOrAnythingOutsideTheArenaIsPutBack) {
	Arena arena;
	arena.setTrack(farRoad());
	const std::uint32_t id = arena.addCar({52000.0f, 49000.0f, 60.0f}).id;
	float lowest = 60.0f;
	std::vector<std::string> said;
	for (int i = 0; i < 600 && said.empty(); ++i) {
		arena.stepCar(*arena.car(id));
		arena.stepBalls();
		said = arena.takeMessages();
		if (said.empty()) {
			lowest = std::fmin(lowest, arena.car(id)->location.z);
		}
	}
	ASSERT_EQ(said.size(), 1u);
	EXPECT_NE(said[0].find("car " + std::to_string(id) + " left the arena"), std::string::npos) << said[0];
	EXPECT_NE(said[0].find("put back at the track's spawn, at rest"), std::string::npos) << said[0];
	EXPECT_GT(lowest, -figures::kFallenBelowTrack - 100.0f);
	EXPECT_EQ(arena.car(id)->location.x, 50500.0f);
	EXPECT_EQ(arena.car(id)->location.y, 50500.0f);
	EXPECT_EQ(length(arena.car(id)->velocity), 0.0f);

	Arena standard;
	CarState& car = standard.addCar({0.0f, 0.0f, 17.0f});
	car.location = {1e30f, 0.0f, 17.0f};
	car.velocity = {1000.0f, 0.0f, 0.0f};
	standard.addBall({0.0f, 0.0f, 93.15f}).location = {0.0f, 7000.0f, 100.0f};
	standard.stepCar(standard.cars()[0]);
	standard.stepBalls();
	said = standard.takeMessages();
	ASSERT_EQ(said.size(), 2u);
	EXPECT_NE(said[0].find("left the arena at (1e+30, 0, 17); put back at its team's kickoff spot"),
		std::string::npos)
		<< said[0];
	EXPECT_NE(said[1].find("the ball left the arena at (0, 7000, 100); put back at the centre"), std::string::npos)
		<< said[1];
	EXPECT_TRUE(standard.inBounds(standard.cars()[0].location));
	EXPECT_LT(length(standard.cars()[0].velocity), 50.0f);
	EXPECT_LT(std::fabs(standard.balls()[0].location.y), 10.0f);
	// Inside, by the walls and in a goal, nothing is put back.
	for (const Vec3 at : {Vec3{4000, 0, 17}, Vec3{0, -5800, 93}, Vec3{-3000, 4900, 2000}, Vec3{0, 0, 17}}) {
		EXPECT_TRUE(standard.inBounds(at)) << at.x << " " << at.y << " " << at.z;
	}
	for (const Vec3 at : {Vec3{0, -5800, 1500}, Vec3{3000, 5800, 93}, Vec3{0, 0, -800},
			 Vec3{std::numeric_limits<float>::quiet_NaN(), 0, 17}}) {
		EXPECT_FALSE(standard.inBounds(at)) << at.x << " " << at.y << " " << at.z;
	}
}

TEST(Trails, KeepTheLastThreeSecondsOfEachCar) {
	OneCar game;
	game.settle();
	game.car().controls.throttle = 1.0f;
	game.car().controls.boost = true;
	game.tick(5 * 120);
	const std::vector<Vec3> trail = game.arena.trails().of(game.carId);
	ASSERT_EQ(trail.size(), static_cast<std::size_t>(CarTrails::kPoints));
	// The newest point is where the car ended the last recording tick.
	EXPECT_NEAR(trail.back().x, game.car().location.x, 1e-3f);
	// The oldest is about 3 s back: the car drove fast since.
	EXPECT_LT(trail.front().x, trail.back().x - 2500.0f);
}

} // namespace
