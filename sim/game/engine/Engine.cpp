#include "sim/game/engine/Engine.h"

#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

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
	dispatcher_.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundOnMesh_);
	dispatcher_.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
		&meshUnderCompound_);
	dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &sphereOnPlane_);
	dispatcher_.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &planeUnderSphere_);
	// The dispatcher's pool holds algorithms of one size, and does not look
	// at the size asked for: ours must fit in it.
	if (static_cast<std::size_t>(config_.getCollisionAlgorithmPool()->getElementSize())
		< std::max(sizeof(CompoundOnArena), sizeof(SphereOnPlane))) {
		throw std::logic_error("the engine's pool of collision algorithms is too small for the arena's");
	}
	dispatcher_.setNearCallback(&Engine::nearCallback);
	// The arena's bodies never move, and every other body is kept awake: the
	// bounds of the awake ones are all there is to update each step.
	world_.setForceUpdateAllAabbs(false);
	gContactAddedCallback = setPairMaterial;
	btContactSolverInfo& solver = world_.getSolverInfo();
	solver.m_erp2 = figures::kSolverErp2;
	// Every penetration is resolved apart from the velocities.
	solver.m_splitImpulse = 1;
	solver.m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
	setGravity(figures::kGravity);
}

Engine::~Engine() = default;

btPersistentManifold* Engine::Dispatcher::getNewManifold(const btCollisionObject* body0,
	const btCollisionObject* body1) {
	btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
	const Kind a = kindOf(*body0);
	const Kind b = kindOf(*body1);
	if ((a == Kind::Ball && b == Kind::Arena) || (a == Kind::Arena && b == Kind::Ball)) {
		manifold->setContactProcessingThreshold(0.0f);
	}
	return manifold;
}

namespace {

// How far beyond the contact distance a box must be from a plane to be
// skipped, engine units (2.5 uu): far more than the rounding of the test.
constexpr float kPlaneSlack = 0.05f;
// How far a box must be inside the mesh's bounds, and how far beyond its
// own the grid must find no triangle, for the mesh to be skipped, engine
// units (5 and 15 uu): far more than the rounding, the mesh's margin and the
// contact distance.
constexpr float kMeshSlack = 0.1f;
constexpr float kMeshReach = 0.3f;

// Kept between calls: no allocation a tick.
btManifoldArray& manifolds() {
	static thread_local btManifoldArray array;
	return array;
}

// Whether the pair holds its one manifold, with no contact in it, and no
// closest points are asked for; reach is the distance the manifold makes
// contacts at.
bool emptyPair(btCollisionAlgorithm& pair, const btManifoldResult& result, btScalar& reach) {
	manifolds().resize(0);
	pair.getAllContactManifolds(manifolds());
	if (manifolds().size() != 1 || manifolds()[0]->getNumContacts() != 0
		|| result.m_closestPointDistanceThreshold != 0.0f) {
		return false;
	}
	reach = manifolds()[0]->getContactBreakingThreshold();
	return true;
}

bool atOrigin(const btTransform& where) {
	return where.getOrigin() == btVector3(0, 0, 0) && where.getBasis() == btMatrix3x3::getIdentity();
}

} // namespace

void Engine::knowArena(const arena::ArenaCollision& arena) {
	compoundOnMesh_.arena = &arena;
	meshUnderCompound_.arena = &arena;
}

bool Engine::SphereOnPlane::sphereClear(const btSphereShape& sphere, const btTransform& at,
	const btStaticPlaneShape& plane, btScalar reach) {
	const btScalar distance =
		plane.getPlaneNormal().dot(at.getOrigin()) - plane.getPlaneConstant() - sphere.getRadius();
	return distance > reach + kPlaneSlack;
}

void Engine::SphereOnPlane::processCollision(const btCollisionObjectWrapper* body0,
	const btCollisionObjectWrapper* body1, const btDispatcherInfo& info, btManifoldResult* result) {
	const bool sphereFirst = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
	const btCollisionObjectWrapper* sphereWrap = sphereFirst ? body0 : body1;
	const btCollisionObjectWrapper* planeWrap = sphereFirst ? body1 : body0;
	btScalar reach = 0.0f;
	wasClear_ = false;
	if (planeWrap->getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE
		&& atOrigin(planeWrap->getWorldTransform()) && emptyPair(*this, *result, reach)
		&& sphereClear(*static_cast<const btSphereShape*>(sphereWrap->getCollisionShape()),
			sphereWrap->getWorldTransform(), *static_cast<const btStaticPlaneShape*>(planeWrap->getCollisionShape()),
			reach)) {
		wasClear_ = true;
		clearShape_ = sphereWrap->getCollisionShape();
		clearPlaneRevision_ = planeWrap->getCollisionObject()->getUpdateRevisionInternal();
		clearReach_ = reach;
		return;
	}
	btConvexPlaneCollisionAlgorithm::processCollision(body0, body1, info, result);
}

bool Engine::SphereOnPlane::stillClear(const btCollisionObject& body0, const btCollisionObject& body1) const {
	if (!wasClear_) {
		return false;
	}
	const bool sphereFirst = body0.getCollisionShape() == clearShape_;
	const btCollisionObject& sphereBody = sphereFirst ? body0 : body1;
	const btCollisionObject& planeBody = sphereFirst ? body1 : body0;
	// A plane moved or given another shape since, or another ball's shape.
	if (sphereBody.getCollisionShape() != clearShape_
		|| planeBody.getUpdateRevisionInternal() != clearPlaneRevision_) {
		return false;
	}
	return sphereClear(*static_cast<const btSphereShape*>(clearShape_), sphereBody.getWorldTransform(),
		*static_cast<const btStaticPlaneShape*>(planeBody.getCollisionShape()), clearReach_);
}

namespace {

// A box (margin included) clear of a plane by more than reach.
bool boxClearOfPlane(const btTransform& at, const btTransform& child, const btBoxShape& box,
	const btStaticPlaneShape& plane, btScalar reach) {
	const btVector3& n = plane.getPlaneNormal();
	const btVector3 half = box.getHalfExtentsWithMargin();
	// Most planes are far from every car: the sphere round the box tells at a
	// third of the cost.
	if (n.dot(at(child.getOrigin())) - plane.getPlaneConstant() - half.length() > reach + kPlaneSlack) {
		return true;
	}
	// The box's nearest point to the plane, as the engine's support point
	// finds it.
	const btTransform where = at * child;
	const btMatrix3x3& axes = where.getBasis();
	const btScalar distance = n.dot(where.getOrigin()) - plane.getPlaneConstant()
		- std::fabs(n.dot(axes.getColumn(0))) * half.x() - std::fabs(n.dot(axes.getColumn(1))) * half.y()
		- std::fabs(n.dot(axes.getColumn(2))) * half.z();
	return distance > reach + kPlaneSlack;
}

// A box well inside the mesh's bounds (so that the engine keeps the child's
// pair) with no triangle near its bounds, which are all the engine asks the
// mesh about.
bool boxClearOfMesh(const btTransform& where, const btBoxShape& box, const arena::ArenaCollision& arena) {
	btVector3 lo, hi;
	box.getAabb(where, lo, hi);
	const btVector3& meshLo = arena.meshLo();
	const btVector3& meshHi = arena.meshHi();
	const btVector3 near(kMeshReach, kMeshReach, kMeshReach);
	return lo.x() > meshLo.x() + kMeshSlack && lo.y() > meshLo.y() + kMeshSlack && lo.z() > meshLo.z() + kMeshSlack
		&& hi.x() < meshHi.x() - kMeshSlack && hi.y() < meshHi.y() - kMeshSlack && hi.z() < meshHi.z() - kMeshSlack
		&& !arena.meshNear(lo - near, hi + near);
}

} // namespace

bool Engine::CompoundOnArena::boxesClear(const btTransform& at, const btCompoundShape& compound,
	const btCollisionShape& other, btScalar reach) const {
	const int children = compound.getNumChildShapes();
	for (int i = 0; i < children; ++i) {
		if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) {
			return false;
		}
	}
	if (other.getShapeType() == STATIC_PLANE_PROXYTYPE) {
		const auto& plane = static_cast<const btStaticPlaneShape&>(other);
		for (int i = 0; i < children; ++i) {
			const auto& box = *static_cast<const btBoxShape*>(compound.getChildShape(i));
			if (!boxClearOfPlane(at, compound.getChildTransform(i), box, plane, reach)) {
				return false;
			}
		}
		return true;
	}
	for (int i = 0; i < children; ++i) {
		const auto& box = *static_cast<const btBoxShape*>(compound.getChildShape(i));
		if (!boxClearOfMesh(at * compound.getChildTransform(i), box, *arena_)) {
			return false;
		}
	}
	return true;
}

bool Engine::CompoundOnArena::clear(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
	const btManifoldResult& result) {
	const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1 : body0;
	const btCollisionObjectWrapper* otherWrap = m_isSwapped ? body0 : body1;
	const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
	const btCollisionShape* other = otherWrap->getCollisionShape();
	const bool plane = other->getShapeType() == STATIC_PLANE_PROXYTYPE;
	const bool mesh = arena_ != nullptr && otherWrap->getCollisionObject() == &arena_->mesh()
		&& other == arena_->mesh().getCollisionShape();
	// Whatever would make the engine's own pass do more than look: a changed
	// hitbox, a child without its pair yet, closest points, a moved arena.
	if ((!plane && !mesh) || compound->getUpdateRevision() != m_compoundShapeRevision
		|| compound->getDynamicAabbTree() != nullptr
		|| m_childCollisionAlgorithms.size() != compound->getNumChildShapes() || gCompoundChildShapePairCallback
		|| !atOrigin(otherWrap->getWorldTransform())) {
		return false;
	}
	btScalar reach = 0.0f;
	for (int i = 0; i < m_childCollisionAlgorithms.size(); ++i) {
		btCollisionAlgorithm* child = m_childCollisionAlgorithms[i];
		btScalar childReach = 0.0f;
		if (child == nullptr || !emptyPair(*child, result, childReach)) {
			return false;
		}
		reach = std::max(reach, childReach);
		// The engine's pass over the mesh would name the pair's bodies again:
		// already so.
		const btPersistentManifold& m = *manifolds()[0];
		if (mesh
			&& (m.getBody0() != compoundWrap->getCollisionObject()
				|| m.getBody1() != otherWrap->getCollisionObject())) {
			return false;
		}
	}
	if (!boxesClear(compoundWrap->getWorldTransform(), *compound, *other, reach)) {
		return false;
	}
	clearShape_ = compound;
	clearArenaRevision_ = otherWrap->getCollisionObject()->getUpdateRevisionInternal();
	clearReach_ = reach;
	return true;
}

void Engine::CompoundOnArena::processCollision(const btCollisionObjectWrapper* body0,
	const btCollisionObjectWrapper* body1, const btDispatcherInfo& info, btManifoldResult* result) {
	wasClear_ = clear(body0, body1, *result);
	if (wasClear_) {
		return;
	}
	btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
}

bool Engine::CompoundOnArena::stillClear(const btCollisionObject& body0, const btCollisionObject& body1) const {
	if (!wasClear_) {
		return false;
	}
	const btCollisionObject& compoundBody = m_isSwapped ? body1 : body0;
	const btCollisionObject& other = m_isSwapped ? body0 : body1;
	// The hitbox or the arena changed since, or would be looked at anew.
	const auto* compound = static_cast<const btCompoundShape*>(clearShape_);
	if (compoundBody.getCollisionShape() != clearShape_ || other.getUpdateRevisionInternal() != clearArenaRevision_
		|| compound->getUpdateRevision() != m_compoundShapeRevision
		|| m_childCollisionAlgorithms.size() != compound->getNumChildShapes() || gCompoundChildShapePairCallback) {
		return false;
	}
	return boxesClear(compoundBody.getWorldTransform(), *compound, *other.getCollisionShape(), clearReach_);
}

void Engine::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
	if (pair.m_algorithm != nullptr && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
		const auto& body0 = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
		const auto& body1 = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
		const std::type_info& type = typeid(*pair.m_algorithm);
		if (type == typeid(CompoundOnArena)) {
			if (static_cast<const CompoundOnArena*>(pair.m_algorithm)->stillClear(body0, body1)) {
				return;
			}
		} else if (type == typeid(SphereOnPlane)) {
			if (static_cast<const SphereOnPlane*>(pair.m_algorithm)->stillClear(body0, body1)) {
				return;
			}
		}
	}
	btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void OneGroupWorld::calculateSimulationIslands() {
	// With constraints between bodies the islands would tell which go together.
	if (getNumConstraints() != 0) {
		btDiscreteDynamicsWorld::calculateSimulationIslands();
	}
}

void OneGroupWorld::createPredictiveContacts(btScalar timeStep) {
	bool continuous = m_predictiveManifolds.size() != 0;
	for (int i = 0; i < m_nonStaticRigidBodies.size() && !continuous; ++i) {
		continuous = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f;
	}
	if (continuous && getDispatchInfo().m_useContinuous) {
		btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
		return;
	}
	releasePredictiveContacts();
	for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
		m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
	}
}

void OneGroupWorld::solveConstraints(btContactSolverInfo& solverInfo) {
	if (getNumConstraints() != 0) {
		btDiscreteDynamicsWorld::solveConstraints(solverInfo);
		return;
	}
	// Every moving body goes to the solver, as the islands gave it each one:
	// it applies the forces of the step to them.
	bodies_.resize(0);
	for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
		bodies_.push_back(m_nonStaticRigidBodies[i]);
	}
	btDispatcher& dispatcher = *getDispatcher();
	touching_.resize(0);
	for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
		btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
		if (m->getNumContacts() > 0 && dispatcher.needsResponse(m->getBody0(), m->getBody1())) {
			touching_.push_back(m);
		}
	}
	m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher.getNumManifolds());
	m_constraintSolver->solveGroup(bodies_.size() != 0 ? &bodies_[0] : nullptr, bodies_.size(),
		touching_.size() != 0 ? &touching_[0] : nullptr, touching_.size(), nullptr, 0, solverInfo, getDebugDrawer(),
		&dispatcher);
	m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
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
