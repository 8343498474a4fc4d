#include "sim/game/engine/Engine.h"

#include <algorithm>
#include <cmath>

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
	dispatcher_.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &compoundOnPlane_);
	dispatcher_.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &planeUnderCompound_);
	gContactAddedCallback = setPairMaterial;
	btContactSolverInfo& solver = world_.getSolverInfo();
	solver.m_erp2 = figures::kSolverErp2;
	// Every penetration is resolved apart from the velocities.
	solver.m_splitImpulse = 1;
	solver.m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
	setGravity(figures::kGravity);
}

Engine::~Engine() = default;

namespace {
// How far beyond the contact distance a box must be from a plane to be
// skipped, engine units (2.5 uu): far more than the rounding of the test.
constexpr float kPlaneSlack = 0.05f;
} // namespace

bool Engine::CompoundOnPlane::clearOfPlane(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
	const btManifoldResult& result) {
	const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1 : body0;
	const btCollisionObjectWrapper* planeWrap = m_isSwapped ? body0 : body1;
	const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
	// Whatever would make the engine's own pass do more than look: a changed
	// hitbox, a child without its pair yet, a contact kept, closest points.
	if (compound->getUpdateRevision() != m_compoundShapeRevision || compound->getDynamicAabbTree() != nullptr
		|| m_childCollisionAlgorithms.size() != compound->getNumChildShapes() || gCompoundChildShapePairCallback
		|| result.m_closestPointDistanceThreshold != 0.0f) {
		return false;
	}
	const btTransform& planeWhere = planeWrap->getWorldTransform();
	if (planeWhere.getOrigin() != btVector3(0, 0, 0) || !(planeWhere.getBasis() == btMatrix3x3::getIdentity())) {
		return false;
	}
	const auto* plane = static_cast<const btStaticPlaneShape*>(planeWrap->getCollisionShape());
	const btVector3& n = plane->getPlaneNormal();
	static thread_local btManifoldArray manifolds;
	for (int i = 0; i < m_childCollisionAlgorithms.size(); ++i) {
		btCollisionAlgorithm* child = m_childCollisionAlgorithms[i];
		const btCollisionShape* shape = compound->getChildShape(i);
		if (child == nullptr || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
			return false;
		}
		manifolds.resize(0);
		child->getAllContactManifolds(manifolds);
		if (manifolds.size() == 0) {
			return false;
		}
		btScalar reach = BT_LARGE_FLOAT;
		for (int m = 0; m < manifolds.size(); ++m) {
			if (manifolds[m]->getNumContacts() != 0) {
				return false;
			}
			reach = std::min(reach, manifolds[m]->getContactBreakingThreshold());
		}
		// The box's nearest point to the plane, margin included, as the
		// engine's support point finds it.
		const btTransform where = compoundWrap->getWorldTransform() * compound->getChildTransform(i);
		const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
		const btMatrix3x3& axes = where.getBasis();
		const btScalar distance = n.dot(where.getOrigin()) - plane->getPlaneConstant()
			- std::fabs(n.dot(axes.getColumn(0))) * half.x() - std::fabs(n.dot(axes.getColumn(1))) * half.y()
			- std::fabs(n.dot(axes.getColumn(2))) * half.z();
		if (!(distance > reach + kPlaneSlack)) {
			return false;
		}
	}
	return true;
}

void Engine::CompoundOnPlane::processCollision(const btCollisionObjectWrapper* body0,
	const btCollisionObjectWrapper* body1, const btDispatcherInfo& info, btManifoldResult* result) {
	if (clearOfPlane(body0, body1, *result)) {
		return;
	}
	btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
}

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
