// The game's engine leaves out its passes over a hitbox or ball and the arena
// where they would find nothing: the states must come out as the engine's own
// passes over every pair give them, to the bit.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "sim/game/Orientation.h"
#include "sim/game/arena/Spots.h"
#include "sim/game/engine/Scene.h"
#include "tests/game/arena/KickoffCars.h"

namespace {

using namespace sim::game;

// The engine's own near callback, and its own algorithms for the pairs the
// game's engine has its own for.
void useTheEnginesOwnPasses(engine::Engine& e) {
	auto& dispatcher = static_cast<btCollisionDispatcher&>(*e.world().getDispatcher());
	dispatcher.setNearCallback(btCollisionDispatcher::defaultNearCallback);
	btCollisionConfiguration& config = *dispatcher.getCollisionConfiguration();
	const std::pair<int, int> pairs[] = {{COMPOUND_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE},
		{COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE}, {SPHERE_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE}};
	for (const auto& [a, b] : pairs) {
		dispatcher.registerCollisionCreateFunc(a, b, config.getCollisionAlgorithmCreateFunc(a, b));
		dispatcher.registerCollisionCreateFunc(b, a, config.getCollisionAlgorithmCreateFunc(b, a));
	}
}

// Every float of every state, in order.
std::vector<float> floatsOf(const std::vector<CarState>& cars, const std::vector<BallState>& balls) {
	std::vector<float> out;
	auto add = [&](Vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); };
	for (const CarState& c : cars) {
		add(c.location);
		add(c.velocity);
		add(c.angularVelocity);
		out.insert(out.end(), {c.orientation.w, c.orientation.x, c.orientation.y, c.orientation.z, c.boost});
	}
	for (const BallState& b : balls) {
		add(b.location);
		add(b.velocity);
		add(b.angularVelocity);
	}
	return out;
}

// What the match went through, so that the comparison means something.
struct Seen {
	int carOnWall = 0; // ticks a car's wheels stood on a steep surface
	int carInAir = 0;
	int ballHigh = 0; // ticks the ball was far above the floor
	int hitboxOnMesh = 0; // ticks a car's hitbox touched the curved mesh
	int ballOnMesh = 0;
};

void countMeshContacts(engine::Engine& e, Seen& seen) {
	btDispatcher& dispatcher = *e.world().getDispatcher();
	for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
		const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
		const int a = m.getBody0()->getCollisionShape()->getShapeType();
		const int b = m.getBody1()->getCollisionShape()->getShapeType();
		if (m.getNumContacts() == 0 || (a != TRIANGLE_MESH_SHAPE_PROXYTYPE && b != TRIANGLE_MESH_SHAPE_PROXYTYPE)) {
			continue;
		}
		seen.hitboxOnMesh += a == COMPOUND_SHAPE_PROXYTYPE || b == COMPOUND_SHAPE_PROXYTYPE ? 1 : 0;
		seen.ballOnMesh += a == SPHERE_SHAPE_PROXYTYPE || b == SPHERE_SHAPE_PROXYTYPE ? 1 : 0;
	}
}

// Two cars a team and the ball, hard throttle and boost with random steering,
// jumps and air control, for the given ticks; the states after every tick.
std::vector<std::vector<float>> playMatch(bool enginesOwnPasses, int ticks, Seen& seen) {
	engine::Scene scene;
	if (enginesOwnPasses) {
		useTheEnginesOwnPasses(scene.engine);
	}
	Rules rules;
	std::vector<CarState> cars = twoCarsATeamAtKickoff();
	// One car thrown on its side at the curve between the floor and a side
	// wall, where its hitbox meets the mesh.
	cars[0].location = {3500.0f, 0.0f, 120.0f};
	cars[0].velocity = {1800.0f, 300.0f, -100.0f};
	cars[0].roll = 16384.0f;
	std::vector<BallState> balls(1);
	balls[0].id = 1;
	balls[0].location = {0.0f, 0.0f, 93.0f};
	// High into a corner, so that the ball meets the ceiling, the walls and the curved mesh.
	balls[0].velocity = {2000.0f, 1400.0f, 1800.0f};

	std::mt19937 random(7u);
	auto axis = [&] { return static_cast<float>(random() % 2001u) / 1000.0f - 1.0f; };
	std::vector<std::vector<float>> states;
	for (int t = 0; t < ticks; ++t) {
		for (CarState& car : cars) {
			if (t % 30 == 0) {
				car.controls.throttle = 1.0f;
				car.controls.boost = random() % 3u != 0;
				car.controls.steer = axis();
				car.controls.pitch = axis();
				car.controls.roll = axis();
				car.controls.jump = random() % 4u == 0;
				car.controls.handbrake = random() % 8u == 0;
			}
			scene.prepareCar(car, rules);
		}
		scene.step(cars, balls, rules);
		for (const CarState& car : cars) {
			seen.carInAir += car.wheelsTouching == 0 ? 1 : 0;
			const Vec3 up = axesOf(car.orientation).up;
			seen.carOnWall += car.wheelsTouching >= 3 && std::fabs(up.z) < 0.5f ? 1 : 0;
		}
		seen.ballHigh += balls[0].location.z > 1000.0f ? 1 : 0;
		countMeshContacts(scene.engine, seen);
		states.push_back(floatsOf(cars, balls));
	}
	return states;
}

TEST(SkippedPasses, AMatchOfFourCarsAndTheBallStepsAsWithTheEnginesOwnPassesToTheBit) {
	constexpr int kTicks = 20 * 120;
	Seen seen, ignored;
	const auto ours = playMatch(false, kTicks, seen);
	const auto engines = playMatch(true, kTicks, ignored);
	ASSERT_EQ(ours.size(), engines.size());
	for (std::size_t t = 0; t < ours.size(); ++t) {
		ASSERT_EQ(ours[t].size(), engines[t].size());
		ASSERT_EQ(std::memcmp(ours[t].data(), engines[t].data(), ours[t].size() * sizeof(float)), 0)
			<< "the states part at tick " << t + 1;
	}
	// The match reached the walls, the air and the ball high up, where most
	// passes are skipped, and the mesh and the floor, where they are not.
	EXPECT_GT(seen.carOnWall, 0);
	EXPECT_GT(seen.carInAir, 0);
	EXPECT_GT(seen.ballHigh, 0);
	EXPECT_GT(seen.hitboxOnMesh, 0);
	EXPECT_GT(seen.ballOnMesh, 0);
}

} // namespace
