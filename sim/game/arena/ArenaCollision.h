#pragma once
#include <cstddef>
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

private:
	btDynamicsWorld& world_;
	std::vector<float> vertices_; // engine units, three a vertex
	std::vector<int> indices_;
	std::unique_ptr<btTriangleIndexVertexArray> triangles_;
	std::unique_ptr<btBvhTriangleMeshShape> meshShape_;
	std::unique_ptr<btTriangleInfoMap> edges_;
	std::vector<std::unique_ptr<btStaticPlaneShape>> planeShapes_;
	std::vector<std::unique_ptr<btRigidBody>> bodies_; // in the order they were added
};

} // namespace sim::game::arena
