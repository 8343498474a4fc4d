#include "sim/game/engine/Engine.h"

#include <algorithm>

#include "sim/game/arena/ArenaCollision.h"

namespace sim::game::engine {

namespace {

// The engine would multiply the two bodies' values; the game has one value
// per pair of materials instead. A contact on the arena's mesh first gets the
// surface's normal rather than that of a seam.
bool setPairMaterial(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
	const btCollisionObjectWrapper* b, int partB, int indexB) {
	arena::ArenaCollision::contactAdded(point, a, partA, indexA, b, partB, indexB);
	const figures::Material m = materialOf(kindOf(*a->getCollisionObject()), kindOf(*b->getCollisionObject()));
	point.m_combinedFriction = m.friction;
	point.m_combinedRestitution = m.restitution;
	return true;
}

} // namespace

Kind kindOf(const btCollisionObject& body) {
	const int kind = body.getUserIndex();
	return kind == static_cast<int>(Kind::Car) || kind == static_cast<int>(Kind::Ball) ? static_cast<Kind>(kind)
																					   : Kind::Arena;
}

figures::Material materialOf(Kind a, Kind b) {
	if (a > b) {
		std::swap(a, b);
	}
	if (a == Kind::Arena) {
		return b == Kind::Ball ? figures::kBallArena : figures::kCarArena;
	}
	if (a == Kind::Car) {
		return b == Kind::Ball ? figures::kCarBall : figures::kCarCar;
	}
	// Ball against ball: not published; the arena's figures (ours).
	return figures::kBallArena;
}

Engine::Engine() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
	gContactAddedCallback = setPairMaterial;
	btContactSolverInfo& solver = world_.getSolverInfo();
	solver.m_erp2 = figures::kSolverErp2;
	// Every penetration is resolved apart from the velocities.
	solver.m_splitImpulse = 1;
	solver.m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
	setGravity(figures::kGravity);
}

Engine::~Engine() = default;

void Engine::setGravity(float gravity) {
	// Beyond the strongest, the engine's sums over a body's mass would leave
	// single precision; a car under it is held to its top speed anyway.
	const float held = std::clamp(gravity, -figures::kStrongestGravity, figures::kStrongestGravity);
	const btVector3 g(0.0f, 0.0f, held / figures::kUuPerEngineUnit);
	if (g != world_.getGravity()) {
		world_.setGravity(g);
	}
}

void Engine::step() {
	world_.stepSimulation(figures::kTickSeconds, 0, figures::kTickSeconds);
}

std::unique_ptr<btRigidBody> Engine::makeBody(Kind kind, btCollisionShape& shape, float mass,
	const btVector3& inertia) {
	btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
	auto body = std::make_unique<btRigidBody>(info);
	body->setUserIndex(static_cast<int>(kind));
	// No gyroscopic term (the engine's default has it), never asleep, and the
	// pair's materials from the contact callback.
	body->setFlags(0);
	body->setActivationState(DISABLE_DEACTIVATION);
	body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
	// Contacts are found a few uu early, but solved only once the bodies
	// touch: solving the gap in advance takes gap / step off every bounce.
	body->setContactProcessingThreshold(0.0f);
	add(*body, kind);
	return body;
}

void Engine::add(btRigidBody& body, Kind kind) {
	const int group = kind == Kind::Car ? kCarGroup : kBallGroup;
	world_.addRigidBody(&body, group, kArenaGroup | kCarGroup | kBallGroup);
}

void Engine::remove(btRigidBody& body) {
	world_.removeRigidBody(&body);
}

} // namespace sim::game::engine
