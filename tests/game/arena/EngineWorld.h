#pragma once
#include <btBulletDynamicsCommon.h>

// An engine world set up as the game's: one thread, one fixed step of 1/120 s
// a tick, 50 uu to one engine length unit.
namespace sim::game::arena::testing {

inline constexpr float kUnit = 50.0f;
inline constexpr btScalar kTick = btScalar(1.0 / 120.0);

struct EngineWorld {
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher{&configuration};
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

	explicit EngineWorld(float gravity = -650.0f) { world.setGravity({0, 0, gravity / kUnit}); }
	void tick() { world.stepSimulation(kTick, 0, kTick); }
};

} // namespace sim::game::arena::testing
