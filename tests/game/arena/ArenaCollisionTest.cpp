#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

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

// Rays of a wheel's length near every kind of surface, in every direction:
// the arena's own ray test, worked out directly on the planes and on the
// triangles the grid lists, finds the first surface the geometry has along
// the ray (worked out in double), at its distance to a hundredth of a uu,
// with its normal turned towards the ray's start. A ray that grazes an edge
// or ends on a surface may come out either way: a few in twenty thousand.
TEST_F(ArenaWorld, ItsRayTestFindsTheFirstSurfaceAlongTheRay) {
	std::mt19937 random(7);
	auto unitRandom = [&] { return static_cast<float>(random() % 1000001u) / 1000000.0f; };
	const ArenaGeometry& g = geometry();
	int meshHits = 0, planeHits = 0, misses = 0, either = 0;
	for (int i = 0; i < 20000; ++i) {
		// About the surface: a point of a triangle or of a plane, or anywhere.
		btVector3 at;
		const auto kind = random() % 3u;
		if (kind == 0) {
			const std::size_t t = (random() % g.triangleCount()) * 3;
			const float u = unitRandom(), v = unitRandom() * (1.0f - u);
			const auto a = g.vertices[g.indices[t]], b = g.vertices[g.indices[t + 1]], c = g.vertices[g.indices[t + 2]];
			at = btVector3(a.x + (b.x - a.x) * u + (c.x - a.x) * v, a.y + (b.y - a.y) * u + (c.y - a.y) * v,
					 a.z + (b.z - a.z) * u + (c.z - a.z) * v)
				/ kUnit;
		} else if (kind == 1) {
			const Plane& p = g.planes[random() % g.planes.size()];
			const btVector3 n(p.normal.x, p.normal.y, p.normal.z);
			const btVector3 somewhere((unitRandom() - 0.5f) * 8000.0f, (unitRandom() - 0.5f) * 10000.0f,
				unitRandom() * 2000.0f);
			at = (somewhere - n * (n.dot(somewhere) - p.offset)) / kUnit;
		} else {
			at = btVector3((unitRandom() - 0.5f) * 8400.0f, (unitRandom() - 0.5f) * 12400.0f,
					 unitRandom() * 2200.0f - 100.0f)
				/ kUnit;
		}
		const btVector3 dir(unitRandom() - 0.5f, unitRandom() - 0.5f, unitRandom() - 0.5f);
		if (dir.length2() < 1e-4f) {
			continue;
		}
		const float reach = 0.2f + 1.6f * unitRandom();
		const btVector3 from = at + dir.normalized() * (reach * (unitRandom() - 0.2f));
		const btVector3 to = from - dir.normalized() * reach;

		btCollisionWorld::ClosestRayResultCallback got(from, to);
		got.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
		got.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
		arena.rayTest(engineWorld.world, got);
		const D3 start = uu(from), along = uu(to) - uu(from);
		const double length = norm(along);
		const auto expected = rays().first(start, unit(along), length);
		constexpr double kNear = 0.01; // uu
		if (got.hasHit() != expected.has_value()) {
			// Only where the hit, or the miss, is within rounding of an end.
			const double where = expected ? expected->distance : got.m_closestHitFraction * length;
			EXPECT_TRUE(where < kNear || where > length - kNear || ++either <= 10) << i;
			continue;
		}
		if (!expected) {
			++misses;
			continue;
		}
		const double distance = got.m_closestHitFraction * length;
		// A hundredth of a uu off the surface is that much over the cosine
		// along a ray that meets it aslant.
		const double slant = std::fabs(dot(unit(along), expected->normal));
		if (std::fabs(distance - expected->distance) > kNear / std::fmax(slant, 1e-3)) {
			// Two surfaces within rounding of each other (a seam of the mesh).
			EXPECT_LE(++either, 10) << i << ": " << distance << " uu, not " << expected->distance;
			continue;
		}
		const D3 normal = uu(got.m_hitNormalWorld) * (1.0 / kUnit);
		EXPECT_NEAR(norm(normal), 1.0, 1e-6) << i;
		if (std::fabs(dot(normal, expected->normal)) < 1.0 - 1e-5) {
			// The neighbour across a seam, as near.
			EXPECT_LE(++either, 10) << i;
			continue;
		}
		++(got.m_collisionObject == &arena.mesh() ? meshHits : planeHits);
		ASSERT_EQ(got.m_collisionObject == &arena.mesh(), !expected->plane) << i;
		EXPECT_LT(dot(normal, along), 0.0) << i << ": the normal faces away from the ray's start";
		EXPECT_LT(std::fabs(dot(uu(got.m_hitPointWorld) - expected->point, expected->normal)), kNear) << i;
	}
	EXPECT_GT(meshHits, 3000);
	EXPECT_GT(planeHits, 3000);
	EXPECT_GT(misses, 2000);
}

// The grid that lets a ray skip the mesh: near every triangle, and clear over
// the middle of the floor and under the middle of the ceiling.
TEST_F(ArenaWorld, TheMeshIsNearEveryTriangleAndNotOverTheOpenFloor) {
	const ArenaGeometry& g = geometry();
	for (std::size_t t = 0; t < g.indices.size(); t += 3) {
		const auto a = g.vertices[g.indices[t]], b = g.vertices[g.indices[t + 1]], c = g.vertices[g.indices[t + 2]];
		const btVector3 centre =
			btVector3((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f) / kUnit;
		ASSERT_TRUE(arena.meshNear(centre, centre)) << t / 3;
		const btVector3 corner = btVector3(a.x, a.y, a.z) / kUnit;
		ASSERT_TRUE(arena.meshNear(corner, corner)) << t / 3;
	}
	for (const D3 spot : {D3{0, 0, 17}, D3{2000, 3000, 40}, D3{-2000, -3000, 40}, D3{0, 0, 2000}}) {
		const btVector3 p = engine(spot);
		EXPECT_FALSE(arena.meshNear(p - btVector3(0.5f, 0.5f, 0.5f), p + btVector3(0.5f, 0.5f, 0.5f)))
			<< spot.x << " " << spot.y << " " << spot.z;
	}
	// Beyond the mesh, however far, there is nothing; a box that reaches into
	// it from outside meets what is there.
	EXPECT_FALSE(arena.meshNear(btVector3(1e6f, 0, 0), btVector3(1e6f, 1, 1)));
	EXPECT_FALSE(arena.meshNear(btVector3(-1e30f, -1e30f, -1e30f), btVector3(-1e29f, -1e29f, -1e29f)));
	const btVector3 post = engine({893.0, 5120.0, 300.0});
	EXPECT_TRUE(arena.meshNear(post - btVector3(1e30f, 0.1f, 0.1f), post + btVector3(0.1f, 0.1f, 0.1f)));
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

// A mesh far from a cube (a flat floor, a long strip, a track near the float
// limit) gets a grid within the limit, sized by its extent on each axis, and
// still finds its triangles.
TEST(ArenaGrid, ItsCellsFollowTheMeshsExtentOnEachAxisAndStayWithinTheLimit) {
	const struct Case {
		const char* name;
		float x, y, z; // uu: the mesh spans 0 to these
	} cases[] = {
		{"a flat square of 1e6 uu", 1e6f, 1e6f, 0.0f},
		{"a strip 1e7 uu long", 1e7f, 1000.0f, 0.0f},
		{"a wall 1e6 uu high and wide", 1e6f, 0.0f, 1e6f},
		{"a mesh out to the float limit", 3.4e38f, 3.4e38f, 3.4e38f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ArenaGeometry g;
		g.vertices = {{0, 0, 0}, {c.x, 0, c.z}, {c.x, c.y, c.z}, {0, c.y, 0}};
		g.indices = {0, 1, 2, 0, 2, 3};
		EngineWorld w;
		const ArenaCollision arena(w.world, g);
		EXPECT_LE(arena.gridCells(), ArenaCollision::kMostGridCells);
		const btVector3 corner = btVector3(c.x, c.y, c.z) / kUnit;
		EXPECT_TRUE(arena.meshNear(corner, corner));
		EXPECT_TRUE(arena.meshNear(btVector3(0, 0, 0), btVector3(0, 0, 0)));
	}
}
