#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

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

// Every float of the sphere's state after each tick: location, rotation,
// velocity, angular velocity.
using Tick = std::array<btScalar, 13>;

std::vector<Tick> dropSphere(int ticks) {
	EngineWorld w;

	btStaticPlaneShape planeShape({0, 0, 1}, 0);
	btRigidBody plane(0, nullptr, &planeShape);
	plane.setRestitution(0.3f);
	plane.setFriction(0.6f);
	w.world.addRigidBody(&plane);

	btSphereShape sphereShape(91.25f / kUnit);
	btVector3 inertia;
	sphereShape.calculateLocalInertia(30, inertia);
	btRigidBody sphere(30, nullptr, &sphereShape, inertia);
	sphere.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 1000.0f / kUnit)));
	// Sideways and spinning, so that friction and rotation are in the states too.
	sphere.setLinearVelocity({300.0f / kUnit, -120.0f / kUnit, 0});
	sphere.setAngularVelocity({0.5f, 2.0f, -1.0f});
	sphere.setRestitution(0.6f);
	sphere.setFriction(0.35f);
	sphere.setActivationState(DISABLE_DEACTIVATION);
	w.world.addRigidBody(&sphere);

	std::vector<Tick> states;
	for (int i = 0; i < ticks; ++i) {
		w.tick();
		const btTransform& t = sphere.getWorldTransform();
		const btQuaternion q = t.getRotation();
		const btVector3 &o = t.getOrigin(), &v = sphere.getLinearVelocity(), &av = sphere.getAngularVelocity();
		states.push_back(
			{o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w(), v.x(), v.y(), v.z(), av.x(), av.y(), av.z()});
	}
	w.world.removeRigidBody(&sphere);
	w.world.removeRigidBody(&plane);
	return states;
}

TEST(EngineStep, ASphereDroppedOnAPlaneGivesTheSameStatesBitForBitOnEveryRun) {
	constexpr int kTicks = 5 * 120;
	const std::vector<Tick> first = dropSphere(kTicks);
	const std::vector<Tick> second = dropSphere(kTicks);
	ASSERT_EQ(first.size(), second.size());
	for (std::size_t i = 0; i < first.size(); ++i) {
		ASSERT_EQ(std::memcmp(first[i].data(), second[i].data(), sizeof(Tick)), 0) << "tick " << i + 1;
	}

	// It was a real drop: the sphere fell, bounced at least once, came to rest
	// on the plane (its centre at its radius above it) and rolled on along x.
	int bounces = 0;
	for (std::size_t i = 1; i < first.size(); ++i) {
		bounces += first[i - 1][9] < 0 && first[i][9] > 0;
	}
	EXPECT_GE(bounces, 1);
	EXPECT_NEAR(first.back()[2] * kUnit, 91.25f, 1.0f);
	EXPECT_GT(first.back()[0] * kUnit, 300.0f);
}

} // namespace
