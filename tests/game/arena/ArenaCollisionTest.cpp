#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "sim/game/arena/ArenaCollision.h"
#include "sim/game/arena/StandardArena.h"
#include "tests/game/arena/ArenaRays.h"

using namespace sim::game::arena;
using namespace sim::game::arena::testing;

namespace {

// An engine world set up as the game's: one thread, one fixed step of 1/120 s
// a tick, 50 uu to one engine length unit.
constexpr float kUnit = 50.0f;
constexpr btScalar kTick = btScalar(1.0 / 120.0);

struct EngineWorld {
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher{&configuration};
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

	explicit EngineWorld(float gravity = -650.0f) { world.setGravity({0, 0, gravity / kUnit}); }
	void tick() { world.stepSimulation(kTick, 0, kTick); }
};

constexpr double kBallRadius = 91.25;

const ArenaGeometry& geometry() {
	static const ArenaGeometry g = standardArena();
	return g;
}
const ArenaRays& rays() {
	static const ArenaRays r(geometry());
	return r;
}

btVector3 engine(D3 uu) {
	return btVector3(static_cast<float>(uu.x), static_cast<float>(uu.y), static_cast<float>(uu.z)) / kUnit;
}
D3 uu(const btVector3& v) {
	return D3{v.x(), v.y(), v.z()} * kUnit;
}

// A world with the arena in it and the arena's contact callback installed.
class ArenaWorld : public ::testing::Test {
protected:
	void SetUp() override { gContactAddedCallback = &ArenaCollision::contactAdded; }
	void TearDown() override { gContactAddedCallback = nullptr; }

	EngineWorld engineWorld;
	ArenaCollision arena{engineWorld.world, geometry()};
};

// The game's ball: a sphere of 91.25 uu, 30 in mass.
struct Ball {
	btSphereShape shape{static_cast<float>(kBallRadius) / kUnit};
	std::unique_ptr<btRigidBody> body;
	btDynamicsWorld& world;

	Ball(btDynamicsWorld& w, D3 at, D3 velocity = {}) : world(w) {
		btVector3 inertia;
		shape.calculateLocalInertia(30.0f, inertia);
		body = std::make_unique<btRigidBody>(30.0f, nullptr, &shape, inertia);
		body->setWorldTransform(btTransform(btQuaternion::getIdentity(), engine(at)));
		body->setLinearVelocity(engine(velocity));
		body->setRestitution(0.6f);
		body->setFriction(0.35f);
		body->setActivationState(DISABLE_DEACTIVATION);
		world.addRigidBody(body.get());
	}
	~Ball() { world.removeRigidBody(body.get()); }
	D3 location() const { return uu(body->getWorldTransform().getOrigin()); }
	D3 velocity() const { return uu(body->getLinearVelocity()); }
};

TEST_F(ArenaWorld, HoldsTheMeshAndEveryPlaneAndTakesThemOutWhenItGoes) {
	EXPECT_EQ(arena.bodyCount(), 1 + geometry().planes.size());
	EXPECT_EQ(engineWorld.world.getNumCollisionObjects(), static_cast<int>(arena.bodyCount()));
	EXPECT_TRUE(arena.owns(&arena.mesh()));
	{
		ArenaCollision second(engineWorld.world, geometry());
		EXPECT_FALSE(arena.owns(&second.mesh()));
		EXPECT_EQ(engineWorld.world.getNumCollisionObjects(), static_cast<int>(2 * arena.bodyCount()));
	}
	EXPECT_EQ(engineWorld.world.getNumCollisionObjects(), static_cast<int>(arena.bodyCount()));
	const auto& body = static_cast<const btRigidBody&>(arena.mesh());
	EXPECT_FLOAT_EQ(body.getFriction(), 0.6f);
	EXPECT_FLOAT_EQ(body.getRestitution(), 0.3f);
	EXPECT_TRUE(body.isStaticObject());
}

TEST_F(ArenaWorld, ARayCastDownAnywhereOverTheFieldMeetsTheSurfaceTheGeometryHasThere) {
	int onFloor = 0, onTransition = 0;
	for (double x = -4090; x <= 4090; x += 173) {
		for (double y = -5990; y <= 5990; y += 211) {
			const D3 from{x, y, std::fabs(y) > 5120 ? 600.0 : 1900.0};
			if (!rays().inside(from)) {
				continue;
			}
			const D3 to{x, y, -100};
			btCollisionWorld::ClosestRayResultCallback engineHit(engine(from), engine(to));
			engineWorld.world.rayTest(engine(from), engine(to), engineHit);
			ASSERT_TRUE(engineHit.hasHit()) << x << " " << y;
			const auto expected = rays().first(from, {0, 0, -1});
			ASSERT_TRUE(expected);
			const D3 at = uu(engineHit.m_hitPointWorld);
			EXPECT_NEAR(at.z, expected->point.z, 0.05) << x << " " << y;
			EXPECT_NEAR(engineHit.m_hitNormalWorld.z(), expected->normal.z, 1e-3) << x << " " << y;
			if (expected->point.z == 0.0) {
				++onFloor;
				EXPECT_NEAR(at.z, 0.0, 1e-3) << x << " " << y;
			} else {
				++onTransition;
			}
		}
	}
	EXPECT_GT(onFloor, 1500);
	EXPECT_GT(onTransition, 50);
}

struct Drop {
	const char* name;
	D3 foot; // the foot of the wall, on the floor
	D3 inward; // horizontal, into the field
};

TEST_F(ArenaWorld, ABallDroppedInTheTransitionRollsOutOntoTheFloor) {
	const double s = std::numbers::sqrt2 / 2.0;
	// The foot of the joint between the +x side wall and the +x+y corner wall,
	// at its middle: its arc has a radius of 512 round a centre 512 from both.
	const D3 mid = unit(D3{-1, 0, 0} + D3{-s, -s, 0});
	const D3 jointFoot = D3{4096, 3968, 0} + (D3{-1, 0, 0} + D3{-s, -s, 0}) * (512.0 / (1.0 + s)) - mid * 512.0;
	const Drop drops[] = {
		{"side wall", {4096, 0, 0}, {-1, 0, 0}},
		{"back wall beside a goal", {-2000, -5120, 0}, {0, 1, 0}},
		{"corner wall", {3520, 4544, 0}, {-s, -s, 0}},
		{"joint", jointFoot, mid},
	};
	for (const Drop& d : drops) {
		Ball ball(engineWorld.world, d.foot + d.inward * 110.0 + D3{0, 0, 500});
		double lowest = 1e9, nearest = 1e9;
		for (int t = 0; t < 5 * 120; ++t) {
			engineWorld.tick();
			const D3 at = ball.location();
			lowest = std::fmin(lowest, at.z);
			nearest = std::fmin(nearest, dot(at - d.foot, d.inward));
			ASSERT_TRUE(rays().inside(at)) << d.name << " tick " << t;
		}
		const D3 at = ball.location();
		// Out of the transition, on the floor, and never through a surface.
		EXPECT_GT(dot(at - d.foot, d.inward), 256.0 + kBallRadius) << d.name;
		EXPECT_NEAR(at.z, kBallRadius, 2.5) << d.name;
		EXPECT_GT(lowest, kBallRadius - 2.5) << d.name;
		EXPECT_GT(nearest, kBallRadius - 2.5) << d.name;
	}
}

// The back wall is flat, but made of triangles: a ball held against it (the
// world's gravity towards it) rolls along it across their seams without being
// thrown off them.
TEST(ArenaCollision, ABallRollsAcrossTheSeamsOfAFlatPartWithoutCatching) {
	gContactAddedCallback = &ArenaCollision::contactAdded;
	EngineWorld w(0.0f);
	w.world.setGravity({0, 650.0f / kUnit, 0});
	ArenaCollision arena(w.world, geometry());
	const double onWall = 5120 - kBallRadius;
	Ball ball(w.world, {-2500, onWall - 0.5, 1200}, {2000, 0, 0});
	double farthest = 0.0;
	for (int t = 0; t < 2 * 120; ++t) {
		w.tick();
		if (t >= 10) {
			farthest = std::fmax(farthest, std::fabs(ball.location().y - onWall));
		}
	}
	gContactAddedCallback = nullptr;
	EXPECT_LT(farthest, 2.0);
	EXPECT_GT(ball.location().x, 1000.0); // it rolled on, over the goal
}

} // namespace
