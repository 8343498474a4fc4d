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
// A ray whose box touches more cells than this goes through the engine's
// tree of the mesh rather than the grid's lists: a wheel's touches a few.
constexpr long kMostRayCells = 64;
// How far outside a triangle's edge a ray still hits it, as a share of the
// square of the triangle's doubled area: it closes the seams between
// neighbours to rounding.
constexpr float kEdgeTolerance = 1e-4f;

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
	if (!grid_.marked.empty()) {
		listTriangles();
	}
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
	for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
		btVector3 a(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
		btVector3 b = -a;
		for (std::size_t k = 0; k < 3; ++k) {
			const std::size_t v = static_cast<std::size_t>(indices_[t + k]) * 3;
			const btVector3 p(vertices_[v], vertices_[v + 1], vertices_[v + 2]);
			a.setMin(p);
			b.setMax(p);
		}
		eachCellNear(a, b, [&](std::size_t c) { grid_.marked[c] = 1; });
	}
}

template <class Visit> void ArenaCollision::eachCellNear(btVector3 lo, btVector3 hi, Visit&& visit) const {
	const btVector3 reach(kTriangleReach, kTriangleReach, kTriangleReach);
	lo -= reach;
	hi += reach;
	auto cellOf = [&](float at, float origin) { return static_cast<int>(std::floor((at - origin) / grid_.cell)); };
	const int x0 = std::max(0, cellOf(lo.x(), grid_.origin.x()));
	const int x1 = std::min(grid_.nx - 1, cellOf(hi.x(), grid_.origin.x()));
	const int y0 = std::max(0, cellOf(lo.y(), grid_.origin.y()));
	const int y1 = std::min(grid_.ny - 1, cellOf(hi.y(), grid_.origin.y()));
	const int z0 = std::max(0, cellOf(lo.z(), grid_.origin.z()));
	const int z1 = std::min(grid_.nz - 1, cellOf(hi.z(), grid_.origin.z()));
	for (int x = x0; x <= x1; ++x) {
		for (int y = y0; y <= y1; ++y) {
			for (int z = z0; z <= z1; ++z) {
				visit((static_cast<std::size_t>(x) * grid_.ny + y) * grid_.nz + z);
			}
		}
	}
}

bool ArenaCollision::cellsOf(const btVector3& lo, const btVector3& hi, CellRange& range) const {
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
	range = {index(first.x(), grid_.nx), index(last.x(), grid_.nx), index(first.y(), grid_.ny),
		index(last.y(), grid_.ny), index(first.z(), grid_.nz), index(last.z(), grid_.nz)};
	return true;
}

bool ArenaCollision::meshNear(const btVector3& lo, const btVector3& hi) const {
	if (grid_.marked.empty()) {
		return !indices_.empty();
	}
	CellRange r{};
	if (!cellsOf(lo, hi, r)) {
		return false;
	}
	for (int x = r.x0; x <= r.x1; ++x) {
		for (int y = r.y0; y <= r.y1; ++y) {
			for (int z = r.z0; z <= r.z1; ++z) {
				if (grid_.marked[(static_cast<std::size_t>(x) * grid_.ny + y) * grid_.nz + z] != 0) {
					return true;
				}
			}
		}
	}
	return false;
}

void ArenaCollision::listTriangles() {
	const std::size_t count = indices_.size() / 3;
	rayTriangles_.reserve(count);
	for (std::size_t t = 0; t < count; ++t) {
		auto corner = [&](std::size_t k) {
			const std::size_t v = static_cast<std::size_t>(indices_[t * 3 + k]) * 3;
			return btVector3(vertices_[v], vertices_[v + 1], vertices_[v + 2]);
		};
		RayTriangle r{corner(0), corner(1), corner(2), {}, {}, 0.0f, 0.0f};
		r.normal = (r.b - r.a).cross(r.c - r.a);
		const btScalar length = r.normal.length();
		// A triangle of no area is hit by no ray.
		r.unit = length > 0.0f ? r.normal / length : btVector3(0, 0, 0);
		r.constant = r.normal.dot(r.a);
		r.edgeTolerance = -kEdgeTolerance * r.normal.length2();
		rayTriangles_.push_back(r);
	}
	// The lists in two passes: how many a cell holds, then the triangles, each
	// cell's in ascending order as they are visited in order.
	auto eachCell = [&](std::size_t t, auto&& visit) {
		btVector3 a = rayTriangles_[t].a, b = rayTriangles_[t].a;
		a.setMin(rayTriangles_[t].b);
		a.setMin(rayTriangles_[t].c);
		b.setMax(rayTriangles_[t].b);
		b.setMax(rayTriangles_[t].c);
		eachCellNear(a, b, visit);
	};
	std::vector<std::uint32_t> first(grid_.marked.size() + 1, 0);
	std::size_t entries = 0;
	for (std::size_t t = 0; t < count; ++t) {
		eachCell(t, [&](std::size_t c) {
			++first[c + 1];
			++entries;
		});
		if (entries > kMostGridEntries) {
			// The rays take the engine's tree of the mesh instead.
			return;
		}
	}
	for (std::size_t c = 1; c < first.size(); ++c) {
		first[c] += first[c - 1];
	}
	std::vector<std::uint32_t> triangles(entries);
	std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
	for (std::size_t t = 0; t < count; ++t) {
		eachCell(t, [&](std::size_t c) { triangles[next[c]++] = static_cast<std::uint32_t>(t); });
	}
	grid_.first = std::move(first);
	grid_.triangles = std::move(triangles);
}

bool ArenaCollision::rayOnTriangle(std::uint32_t t, const btVector3& from, const btVector3& to, btScalar& fraction,
	btVector3& normal) const {
	const RayTriangle& r = rayTriangles_[t];
	const btScalar a = r.normal.dot(from) - r.constant;
	const btScalar b = r.normal.dot(to) - r.constant;
	// Both ends on one side, or one on the plane: no crossing.
	if (a * b >= 0.0f) {
		return false;
	}
	const btScalar f = a / (a - b);
	if (!(f < fraction)) {
		return false;
	}
	btVector3 at;
	at.setInterpolate3(from, to, f);
	const btVector3 pa = r.a - at, pb = r.b - at, pc = r.c - at;
	if (pa.cross(pb).dot(r.normal) < r.edgeTolerance || pb.cross(pc).dot(r.normal) < r.edgeTolerance
		|| pc.cross(pa).dot(r.normal) < r.edgeTolerance) {
		return false;
	}
	fraction = f;
	normal = a > 0.0f ? r.unit : -r.unit;
	return true;
}

void ArenaCollision::rayTest(const btCollisionWorld& world, btCollisionWorld::ClosestRayResultCallback& hit) const {
	const btVector3 from = hit.m_rayFromWorld;
	const btVector3 to = hit.m_rayToWorld;
	const bool seesOthers = (hit.m_collisionFilterMask & ~btBroadphaseProxy::StaticFilter) != 0;
	if (seesOthers || !isFinite(from) || !isFinite(to)) {
		world.rayTest(from, to, hit);
		return;
	}
	const btCollisionObject* bestBody = nullptr;
	btScalar bestFraction = hit.m_closestHitFraction;
	btVector3 bestNormal(0, 0, 0);

	btCollisionObject& mesh = *bodies_.front();
	btVector3 lo = from, hi = from;
	lo.setMin(to);
	hi.setMax(to);
	CellRange r{};
	if (!hit.needsCollision(mesh.getBroadphaseHandle())) {
		return;
	}
	if (!indices_.empty() && (grid_.marked.empty() || cellsOf(lo, hi, r))) {
		const long cells = static_cast<long>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) * (r.z1 - r.z0 + 1);
		if (gridListsTriangles() && cells <= kMostRayCells) {
			for (int x = r.x0; x <= r.x1; ++x) {
				for (int y = r.y0; y <= r.y1; ++y) {
					for (int z = r.z0; z <= r.z1; ++z) {
						const std::size_t c = (static_cast<std::size_t>(x) * grid_.ny + y) * grid_.nz + z;
						for (std::uint32_t i = grid_.first[c]; i < grid_.first[c + 1]; ++i) {
							if (rayOnTriangle(grid_.triangles[i], from, to, bestFraction, bestNormal)) {
								bestBody = &mesh;
							}
						}
					}
				}
			}
		} else {
			btTransform fromTrans, toTrans;
			fromTrans.setIdentity();
			fromTrans.setOrigin(from);
			toTrans.setIdentity();
			toTrans.setOrigin(to);
			btCollisionWorld::ClosestRayResultCallback one(from, to);
			one.m_collisionFilterGroup = hit.m_collisionFilterGroup;
			one.m_collisionFilterMask = hit.m_collisionFilterMask;
			one.m_flags = hit.m_flags;
			one.m_closestHitFraction = bestFraction;
			btCollisionWorld::rayTestSingle(fromTrans, toTrans, &mesh, mesh.getCollisionShape(),
				mesh.getWorldTransform(), one);
			if (one.hasHit()) {
				bestBody = &mesh;
				bestFraction = one.m_closestHitFraction;
				bestNormal = one.m_hitNormalWorld.normalized();
			}
		}
	}
	// The planes are static bodies as the mesh is: the ray sees them too.
	for (const PlaneBody& p : planes_) {
		const btScalar a = p.normal.dot(from) - p.constant;
		const btScalar b = p.normal.dot(to) - p.constant;
		if (a * b >= 0.0f) {
			continue;
		}
		const btScalar f = a / (a - b);
		if (f < bestFraction) {
			bestBody = p.body;
			bestFraction = f;
			bestNormal = a > 0.0f ? p.normal : -p.normal;
		}
	}
	if (bestBody != nullptr) {
		hit.m_closestHitFraction = bestFraction;
		hit.m_collisionObject = bestBody;
		hit.m_hitNormalWorld = bestNormal;
		hit.m_hitPointWorld.setInterpolate3(from, to, bestFraction);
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
