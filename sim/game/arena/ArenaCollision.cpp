#include "sim/game/arena/ArenaCollision.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "sim/game/arena/ArenaFigures.h"
#include "sim/game/arena/StandardArena.h"

namespace sim::game::arena {

static_assert(std::is_same_v<btScalar, float>, "the engine is built in single precision");

namespace {

// The grid's cell, engine units: a wheel's ray spans one or two.
constexpr float kCell = 2.0f;
constexpr double kMostCells = static_cast<double>(ArenaCollision::kMostGridCells);
// How far a triangle reaches beyond its vertices for the grid, engine units:
// far more than the engine's edge tolerance for a ray and the rounding.
constexpr float kTriangleReach = 0.1f;
// A ray whose ends are both this far on one side of a plane cannot cross it
// in the engine's arithmetic either, engine units (0.5 uu).
constexpr float kPlaneClear = 0.01f;

bool isFinite(const btVector3& v) {
	return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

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
	meshShape_->getAabb(bodies_.front()->getWorldTransform(), meshLo_, meshHi_);
	for (std::size_t i = 0; i < planeShapes_.size(); ++i) {
		planes_.push_back(
			{bodies_[i + 1].get(), planeShapes_[i]->getPlaneNormal(), planeShapes_[i]->getPlaneConstant()});
	}
	buildGrid();
}

void ArenaCollision::buildGrid() {
	if (indices_.empty()) {
		return;
	}
	btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
	btVector3 hi = -lo;
	for (std::size_t v = 0; v + 2 < vertices_.size(); v += 3) {
		const btVector3 p(vertices_[v], vertices_[v + 1], vertices_[v + 2]);
		lo.setMin(p);
		hi.setMax(p);
	}
	const btVector3 reach(kTriangleReach, kTriangleReach, kTriangleReach);
	grid_.origin = lo - reach;
	const btVector3 size = hi + reach - grid_.origin;
	// A mesh whose extent is not a float (a track near the float limit) gets
	// no grid: every ray then tries the mesh, as the world's own test does.
	if (!isFinite(size)) {
		return;
	}
	// The cells the grid takes at a cell size, counted in double so that no
	// extent overflows the count.
	const auto cellsAt = [&](float cell) {
		double cells = 1.0;
		for (int k = 0; k < 3; ++k) {
			cells *= std::ceil(static_cast<double>(size[k]) / cell) + 1.0;
		}
		return cells;
	};
	// Cells as large as it takes to keep any mesh within the grid's limit:
	// first as if it were a cube of its volume, then larger while its real
	// extent on each axis (a flat or long track) still needs too many.
	const double volume = static_cast<double>(size.x()) * size.y() * size.z();
	grid_.cell = std::max(kCell, static_cast<float>(std::cbrt(volume / kMostCells)));
	while (cellsAt(grid_.cell) > kMostCells) {
		grid_.cell *= 1.125f;
	}
	const float cell = grid_.cell;
	grid_.nx = static_cast<int>(std::ceil(size.x() / cell)) + 1;
	grid_.ny = static_cast<int>(std::ceil(size.y() / cell)) + 1;
	grid_.nz = static_cast<int>(std::ceil(size.z() / cell)) + 1;
	grid_.marked.assign(static_cast<std::size_t>(grid_.nx) * grid_.ny * grid_.nz, 0);
	auto cellOf = [&](float at, float origin) { return static_cast<int>(std::floor((at - origin) / cell)); };
	for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
		btVector3 a(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
		btVector3 b = -a;
		for (std::size_t k = 0; k < 3; ++k) {
			const std::size_t v = static_cast<std::size_t>(indices_[t + k]) * 3;
			const btVector3 p(vertices_[v], vertices_[v + 1], vertices_[v + 2]);
			a.setMin(p);
			b.setMax(p);
		}
		a -= reach;
		b += reach;
		const int x0 = std::max(0, cellOf(a.x(), grid_.origin.x()));
		const int x1 = std::min(grid_.nx - 1, cellOf(b.x(), grid_.origin.x()));
		const int y0 = std::max(0, cellOf(a.y(), grid_.origin.y()));
		const int y1 = std::min(grid_.ny - 1, cellOf(b.y(), grid_.origin.y()));
		const int z0 = std::max(0, cellOf(a.z(), grid_.origin.z()));
		const int z1 = std::min(grid_.nz - 1, cellOf(b.z(), grid_.origin.z()));
		for (int x = x0; x <= x1; ++x) {
			for (int y = y0; y <= y1; ++y) {
				for (int z = z0; z <= z1; ++z) {
					grid_.marked[(static_cast<std::size_t>(x) * grid_.ny + y) * grid_.nz + z] = 1;
				}
			}
		}
	}
}

bool ArenaCollision::meshNear(const btVector3& lo, const btVector3& hi) const {
	if (grid_.marked.empty()) {
		return !indices_.empty();
	}
	// Every triangle lies inside the grid: only the part of the box inside it
	// counts. Clipped as floats first, so that a box far away cannot overflow
	// an int.
	const btVector3 first = (lo - grid_.origin) / grid_.cell;
	const btVector3 last = (hi - grid_.origin) / grid_.cell;
	const btVector3 top(static_cast<float>(grid_.nx), static_cast<float>(grid_.ny), static_cast<float>(grid_.nz));
	for (int k = 0; k < 3; ++k) {
		if (!(last[k] >= 0.0f && first[k] < top[k])) {
			return false;
		}
	}
	auto index = [](float at, int count) {
		return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(count - 1)));
	};
	const int x0 = index(first.x(), grid_.nx), x1 = index(last.x(), grid_.nx);
	const int y0 = index(first.y(), grid_.ny), y1 = index(last.y(), grid_.ny);
	const int z0 = index(first.z(), grid_.nz), z1 = index(last.z(), grid_.nz);
	for (int x = x0; x <= x1; ++x) {
		for (int y = y0; y <= y1; ++y) {
			for (int z = z0; z <= z1; ++z) {
				if (grid_.marked[(static_cast<std::size_t>(x) * grid_.ny + y) * grid_.nz + z] != 0) {
					return true;
				}
			}
		}
	}
	return false;
}

void ArenaCollision::rayTest(const btCollisionWorld& world, btCollisionWorld::ClosestRayResultCallback& hit) const {
	const btVector3 from = hit.m_rayFromWorld;
	const btVector3 to = hit.m_rayToWorld;
	const bool seesOthers = (hit.m_collisionFilterMask & ~btBroadphaseProxy::StaticFilter) != 0;
	if (seesOthers || !isFinite(from) || !isFinite(to)) {
		world.rayTest(from, to, hit);
		return;
	}
	// As the world's test holds the ray.
	btTransform fromTrans, toTrans;
	fromTrans.setIdentity();
	fromTrans.setOrigin(from);
	toTrans.setIdentity();
	toTrans.setOrigin(to);

	// The closest hit so far, and whether another body was hit as close.
	const btCollisionObject* bestBody = nullptr;
	btScalar bestFraction = 1.0f;
	btVector3 bestNormal, bestPoint;
	bool tie = false;
	auto tryBody = [&](btCollisionObject& body) {
		if (!hit.needsCollision(body.getBroadphaseHandle())) {
			return;
		}
		btCollisionWorld::ClosestRayResultCallback one(from, to);
		one.m_collisionFilterGroup = hit.m_collisionFilterGroup;
		one.m_collisionFilterMask = hit.m_collisionFilterMask;
		one.m_flags = hit.m_flags;
		btCollisionWorld::rayTestSingle(fromTrans, toTrans, &body, body.getCollisionShape(), body.getWorldTransform(),
			one);
		if (!one.hasHit()) {
			return;
		}
		if (bestBody == nullptr || one.m_closestHitFraction < bestFraction) {
			bestBody = one.m_collisionObject;
			bestFraction = one.m_closestHitFraction;
			bestNormal = one.m_hitNormalWorld;
			bestPoint = one.m_hitPointWorld;
			tie = false;
		} else if (one.m_closestHitFraction == bestFraction) {
			tie = true;
		}
	};
	btVector3 lo = from, hi = from;
	lo.setMin(to);
	hi.setMax(to);
	if (meshNear(lo, hi)) {
		tryBody(*bodies_.front());
	}
	for (const PlaneBody& p : planes_) {
		const float a = p.normal.dot(from) - p.constant;
		const float b = p.normal.dot(to) - p.constant;
		if ((a > kPlaneClear && b > kPlaneClear) || (a < -kPlaneClear && b < -kPlaneClear)) {
			continue;
		}
		tryBody(*p.body);
	}
	if (tie) {
		world.rayTest(from, to, hit);
		return;
	}
	if (bestBody != nullptr) {
		hit.m_closestHitFraction = bestFraction;
		hit.m_collisionObject = bestBody;
		hit.m_hitNormalWorld = bestNormal;
		hit.m_hitPointWorld = bestPoint;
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
