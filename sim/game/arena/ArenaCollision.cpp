#include "sim/game/arena/ArenaCollision.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <type_traits>

#include "sim/game/arena/ArenaFigures.h"
#include "sim/game/arena/StandardArena.h"

namespace sim::game::arena {

static_assert(std::is_same_v<btScalar, float>, "the engine is built in single precision");

namespace {

std::unique_ptr<btRigidBody> staticBody(btCollisionShape& shape) {
	btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
	info.m_friction = figures::kSurfaceFriction;
	info.m_restitution = figures::kSurfaceRestitution;
	return std::make_unique<btRigidBody>(info);
}

} // namespace

ArenaCollision::ArenaCollision(btDynamicsWorld& world, const ArenaGeometry& geometry) : world_(world) {
	constexpr float kScale = 1.0f / figures::kUuPerEngineUnit;
	vertices_.reserve(geometry.vertices.size() * 3);
	for (const Vec3& v : geometry.vertices) {
		vertices_.insert(vertices_.end(), {v.x * kScale, v.y * kScale, v.z * kScale});
	}
	indices_.assign(geometry.indices.begin(), geometry.indices.end());
	triangles_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices_.size() / 3), indices_.data(),
		static_cast<int>(3 * sizeof(int)), static_cast<int>(geometry.vertices.size()), vertices_.data(),
		static_cast<int>(3 * sizeof(float)));
	meshShape_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
	edges_ = std::make_unique<btTriangleInfoMap>();
	btGenerateInternalEdgeInfo(meshShape_.get(), edges_.get());

	bodies_.push_back(staticBody(*meshShape_));
	bodies_.back()->setCollisionFlags(
		bodies_.back()->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
	for (const Plane& p : geometry.planes) {
		planeShapes_.push_back(
			std::make_unique<btStaticPlaneShape>(btVector3(p.normal.x, p.normal.y, p.normal.z), p.offset * kScale));
		bodies_.push_back(staticBody(*planeShapes_.back()));
	}
	for (const auto& body : bodies_) {
		world_.addRigidBody(body.get());
	}
}

ArenaCollision::~ArenaCollision() {
	for (auto body = bodies_.rbegin(); body != bodies_.rend(); ++body) {
		world_.removeRigidBody(body->get());
	}
}

bool ArenaCollision::owns(const btCollisionObject* body) const {
	for (const auto& b : bodies_) {
		if (b.get() == body) {
			return true;
		}
	}
	return false;
}

const btCollisionObject& ArenaCollision::mesh() const {
	return *bodies_.front();
}

bool ArenaCollision::contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* body0, int /*part0*/,
	int /*index0*/, const btCollisionObjectWrapper* body1, int part1, int index1) {
	// Against a triangle mesh the mesh is always the contact's second body.
	// The engine leaves alone any contact that is not with a triangle of a
	// mesh that carries edge information.
	btAdjustInternalEdgeContacts(point, body1, body0, part1, index1);
	return false;
}

} // namespace sim::game::arena
