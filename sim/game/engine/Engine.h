#pragma once
// The physics engine's world and its units. Bullet's types live behind this
// header, which only the game's own sources include.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "sim/game/Figures.h"
#include "sim/game/GameState.h"
#include "sim/game/engine/EngineHeap.h"
#include "sim/game/engine/PairBroadphase.h"

namespace sim::game::arena {
class ArenaCollision;
}

namespace sim::game::engine {

// uu and engine units: lengths and speeds are divided by kUuPerEngineUnit on
// the way in and multiplied on the way out; angles and times stay.
inline btVector3 toEngine(Vec3 v) {
	constexpr float k = figures::kUuPerEngineUnit;
	return {v.x / k, v.y / k, v.z / k};
}
inline Vec3 fromEngine(const btVector3& v) {
	constexpr float k = figures::kUuPerEngineUnit;
	return {v.x() * k, v.y() * k, v.z() * k};
}
inline btVector3 toBullet(Vec3 v) {
	return {v.x, v.y, v.z};
}
inline Vec3 fromBullet(const btVector3& v) {
	return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(Quat q) {
	return {q.x, q.y, q.z, q.w};
}
inline Quat fromBullet(const btQuaternion& q) {
	return {q.w(), q.x(), q.y(), q.z()};
}

// What a collision object is, in its user index (the arena's bodies keep the
// engine's default): it picks the contact's materials.
enum class Kind : int { Arena = 0, Car = 1, Ball = 2 };
Kind kindOf(const btCollisionObject& body);
// The collision groups: the arena's bodies are the engine's static ones, and
// wheel rays see nothing else.
inline constexpr int kArenaGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kCarGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kBallGroup = btBroadphaseProxy::CharacterFilter << 1;

// The engine's world without its simulation islands: nothing ever sleeps
// and no body is tied to another, so the islands would only sort the
// manifolds. The solver takes every body and the manifolds that hold a
// contact, in the dispatcher's order, as one group.
class OneGroupWorld : public btDiscreteDynamicsWorld {
public:
	using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
	void calculateSimulationIslands() override;
	void solveConstraints(btContactSolverInfo& solverInfo) override;
	// The predictive contacts are for bodies with a motion threshold for
	// continuous collision; without one, the engine's pass would only work
	// out every body's next place and throw it away.
	void createPredictiveContacts(btScalar timeStep) override;

private:
	// Kept between steps: no allocation a tick.
	btAlignedObjectArray<btCollisionObject*> bodies_;
	btAlignedObjectArray<btPersistentManifold*> touching_;
};

// The dynamics world: one thread, one fixed step a tick, bodies in the order
// they were added.
class Engine {
public:
	Engine();
	~Engine();
	Engine(const Engine&) = delete;
	Engine& operator=(const Engine&) = delete;

	btDiscreteDynamicsWorld& world() { return world_; }
	const btDiscreteDynamicsWorld& world() const { return world_; }
	// Gravity along z, uu/s².
	void setGravity(float gravity);
	void step();

	// A dynamic body of kind, with its shape's inertia scaled by inertiaScale;
	// in the world at once. Takes care of the game's materials and a
	// simulation without the gyroscopic term or sleeping.
	std::unique_ptr<btRigidBody> makeBody(Kind kind, btCollisionShape& shape, float mass, const btVector3& inertia);
	void add(btRigidBody& body, Kind kind);
	void remove(btRigidBody& body);

	// The arena whose mesh the engine may skip where it has no triangle near
	// (CompoundOnArena); set once, before the first step.
	void knowArena(const arena::ArenaCollision& arena);

	// A car's hitbox (a compound of boxes) against one of the arena's planes
	// or its mesh, as the engine has it, but with nothing done while every
	// box is clear of the plane, or of every triangle, and the pair holds no
	// contact: the engine would find none and keep none then. Made by the
	// dispatcher's pool, as the engine's own.
	class CompoundOnArena : public btCompoundCollisionAlgorithm {
	public:
		CompoundOnArena(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
			const btCollisionObjectWrapper* body1, bool swapped, const arena::ArenaCollision* arena)
			: btCompoundCollisionAlgorithm(ci, body0, body1, swapped), arena_(arena) {}
		void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
			const btDispatcherInfo& info, btManifoldResult* result) override;
		// Whether the engine's pass over the pair, body0 and body1 as the
		// broadphase pairs them, would do nothing again: the last pass did
		// nothing, so no contact was kept, and every box is still clear.
		bool stillClear(const btCollisionObject& body0, const btCollisionObject& body1) const;

		template <bool swapped>
		struct Create : public btCollisionAlgorithmCreateFunc {
			const arena::ArenaCollision* arena = nullptr;
			btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
				const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) override {
				void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundOnArena));
				return new (memory) CompoundOnArena(ci, body0, body1, swapped, arena);
			}
		};

	private:
		bool clear(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
			const btManifoldResult& result);
		// Every box of the hitbox clear of the plane, or of every triangle of
		// the mesh, by more than reach.
		bool boxesClear(const btTransform& at, const btCompoundShape& compound, const btCollisionShape& other,
			btScalar reach) const;

		const arena::ArenaCollision* arena_;
		// What the last pass found the pair clear with; wasClear_ only while
		// the pass after it did nothing.
		const btCollisionShape* clearShape_ = nullptr;
		int clearArenaRevision_ = 0;
		btScalar clearReach_ = 0.0f;
		bool wasClear_ = false;
	};

	// The same for a ball (a sphere) against a plane.
	class SphereOnPlane : public btConvexPlaneCollisionAlgorithm {
	public:
		using btConvexPlaneCollisionAlgorithm::btConvexPlaneCollisionAlgorithm;
		void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
			const btDispatcherInfo& info, btManifoldResult* result) override;
		bool stillClear(const btCollisionObject& body0, const btCollisionObject& body1) const;

		template <bool swapped>
		struct Create : public btCollisionAlgorithmCreateFunc {
			btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
				const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) override {
				void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereOnPlane));
				// The engine's own figures for the pair: one pass, no perturbation.
				return new (memory) SphereOnPlane(nullptr, ci, body0, body1, swapped, 1, 0);
			}
		};

	private:
		static bool sphereClear(const btSphereShape& sphere, const btTransform& at, const btStaticPlaneShape& plane,
			btScalar reach);

		const btCollisionShape* clearShape_ = nullptr;
		int clearPlaneRevision_ = 0;
		btScalar clearReach_ = 0.0f;
		bool wasClear_ = false;
	};

	// The dispatcher's pass over one pair: the engine's own, unless the pair
	// is a hitbox or ball on the arena that its last pass left clear and that
	// is clear still.
	static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

private:
	// First of all: the engine's allocator is in place before its first object.
	struct UsesEngineHeap {
		UsesEngineHeap() { useEngineHeap(); }
	} heap_;
	btDefaultCollisionConfiguration config_;
	CompoundOnArena::Create<false> compoundOnPlane_;
	CompoundOnArena::Create<true> planeUnderCompound_;
	CompoundOnArena::Create<false> compoundOnMesh_;
	CompoundOnArena::Create<true> meshUnderCompound_;
	SphereOnPlane::Create<false> sphereOnPlane_;
	SphereOnPlane::Create<true> planeUnderSphere_;
	// The engine's dispatcher, but for the contacts of a ball on the arena:
	// every contact is solved in the step that finds it, a few uu early, as
	// the engine does by default, but a ball's on the arena only once it
	// touches: solving the gap in advance takes gap / step off every bounce.
	class Dispatcher : public btCollisionDispatcher {
	public:
		using btCollisionDispatcher::btCollisionDispatcher;
		btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override;
	};
	Dispatcher dispatcher_;
	PairBroadphase broadphase_;
	btSequentialImpulseConstraintSolver solver_;
	OneGroupWorld world_;
};

// The contact's friction and restitution, by what touches what.
figures::Material materialOf(Kind a, Kind b);

} // namespace sim::game::engine
