#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class btBvhTriangleMeshShape;
class btCollisionObject;
struct btCollisionObjectWrapper;
class btDynamicsWorld;
class btManifoldPoint;
class btRigidBody;
class btStaticPlaneShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace sim::game::arena {

struct ArenaGeometry;

// The arena's static bodies in an engine world: the mesh, then the planes in
// the geometry's order, in engine units (figures::kUuPerEngineUnit), with the
// arena's friction and restitution. It owns them and everything they point
// to, and takes them out of the world when it goes.
class ArenaCollision {
public:
	ArenaCollision(btDynamicsWorld& world, const ArenaGeometry& geometry);
	~ArenaCollision();
	ArenaCollision(const ArenaCollision&) = delete;
	ArenaCollision& operator=(const ArenaCollision&) = delete;

	// True for the arena's own bodies.
	bool owns(const btCollisionObject* body) const;
	const btCollisionObject& mesh() const;
	std::size_t bodyCount() const { return bodies_.size(); }

	// A new contact with the mesh gets the normal of the surface rather than
	// that of the edge between two of its triangles, so that what rolls or
	// slides across the mesh does not catch on the seams. It has the engine's
	// contact-added callback's form: a world with no callback of its own
	// installs this one (gContactAddedCallback); a game with its own calls it
	// first for every contact. Contacts with anything else are left as they are.
	static bool contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* body0, int part0, int index0,
		const btCollisionObjectWrapper* body1, int part1, int index1);

	// The closest hit of a ray that sees the arena's bodies alone, as
	// world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit) has it in a
	// world whose static bodies are the arena's, worked out directly: a plane
	// by the ray's two distances from it, the mesh by the triangles the grid
	// lists in the cells the ray's box touches. Both faces of a surface are
	// hit, the normal (unit length) towards the ray's start. Of hits at the
	// very same fraction the first wins: the mesh's (a triangle's in the
	// grid's order), then the planes' in order. A long ray on the mesh, a mesh
	// without lists, a ray that sees anything else or is not finite go
	// through the engine's own tests.
	void rayTest(const btCollisionWorld& world, btCollisionWorld::ClosestRayResultCallback& hit) const;
	// Whether a triangle of the mesh may be within reach of the box from lo to
	// hi (engine units, finite); false only where none is.
	bool meshNear(const btVector3& lo, const btVector3& hi) const;
	// The cells of that grid: never more than its limit, whatever the mesh's
	// extent (0 for a mesh with none, or one beyond single precision).
	std::size_t gridCells() const { return grid_.marked.size(); }
	static constexpr std::size_t kMostGridCells = 4'000'000;
	// The mesh's bounds where it stands, as the engine has them, margin
	// included (engine units).
	const btVector3& meshLo() const { return meshLo_; }
	const btVector3& meshHi() const { return meshHi_; }

	// Whether the mesh's triangles are listed by cell, for the rays.
	bool gridListsTriangles() const { return !grid_.first.empty(); }
	static constexpr std::size_t kMostGridEntries = 4'000'000;

private:
	// A coarse grid over the mesh: a cell is marked when a triangle's box,
	// a little grown, overlaps it, and lists those triangles in ascending
	// order (unless the lists would hold more than kMostGridEntries). Outside
	// the grid there is no triangle.
	struct MeshGrid {
		btVector3 origin;
		float cell = 1.0f;
		int nx = 0, ny = 0, nz = 0;
		std::vector<std::uint8_t> marked;
		// Cell c's triangles are triangles[first[c]] up to triangles[first[c + 1]].
		std::vector<std::uint32_t> first;
		std::vector<std::uint32_t> triangles;
	};
	// A triangle as a ray meets it: its corners, its normal as the corners
	// make it and of unit length, its plane's constant along the first, and
	// how far outside an edge a hit still counts (relative to the first).
	struct RayTriangle {
		btVector3 a, b, c;
		btVector3 normal, unit;
		float constant;
		float edgeTolerance;
	};
	// The cells of the grid a box from lo to hi touches, clipped to it; false
	// when it touches none.
	struct CellRange {
		int x0, x1, y0, y1, z0, z1;
	};
	bool cellsOf(const btVector3& lo, const btVector3& hi, CellRange& range) const;
	// Each cell, by its index and in the grid's order, that a triangle's box
	// from lo to hi overlaps once grown by the triangles' reach.
	template <class Visit> void eachCellNear(btVector3 lo, btVector3 hi, Visit&& visit) const;
	void listTriangles();
	// Lowers fraction to the ray's hit on triangle t, if closer; true then.
	bool rayOnTriangle(std::uint32_t t, const btVector3& from, const btVector3& to, btScalar& fraction,
		btVector3& normal) const;
	struct PlaneBody {
		btRigidBody* body;
		btVector3 normal;
		float constant;
	};
	void buildGrid();

	btDynamicsWorld& world_;
	std::vector<float> vertices_; // engine units, three a vertex
	std::vector<int> indices_;
	std::unique_ptr<btTriangleIndexVertexArray> triangles_;
	std::unique_ptr<btBvhTriangleMeshShape> meshShape_;
	std::unique_ptr<btTriangleInfoMap> edges_;
	std::vector<std::unique_ptr<btStaticPlaneShape>> planeShapes_;
	std::vector<std::unique_ptr<btRigidBody>> bodies_; // in the order they were added
	std::vector<PlaneBody> planes_;
	std::vector<RayTriangle> rayTriangles_;
	MeshGrid grid_;
	btVector3 meshLo_, meshHi_;
};

} // namespace sim::game::arena
