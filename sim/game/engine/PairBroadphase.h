#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sim::game::engine {

// The broadphase of a world of a few bodies, most of them the arena's static
// ones: every step compares the boxes of every pair that may collide, in the
// order the bodies came, and tells the pair cache only of pairs that start or
// stop overlapping. A tree of boxes costs more than that for a dozen bodies.
// Static bodies never pair with each other (as the engine's own filter has
// it). A box wholly in front of one of the arena's planes (a static plane where
// it was made) pairs with it no more than with a body it does not overlap:
// each car and ball has a pair with the few planes it is near, not with all.
// A proxy freed is kept for the next: bodies that leave the world and come
// back (a demolished car) allocate nothing.
class PairBroadphase : public btBroadphaseInterface {
public:
	PairBroadphase();
	~PairBroadphase() override;
	PairBroadphase(const PairBroadphase&) = delete;
	PairBroadphase& operator=(const PairBroadphase&) = delete;

	btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
		int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
	void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
	void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
		btDispatcher* dispatcher) override;
	void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
	// Every proxy whose box the ray's (grown by aabbMin and aabbMax) overlaps.
	void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
		const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
	void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
	void calculateOverlappingPairs(btDispatcher* dispatcher) override;
	btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
	const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
	void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
	void printStats() override {}

private:
	struct Proxy : btBroadphaseProxy {
		int slot = -1;
		bool fixed = false; // a static body's: two of them never pair
		bool plane = false; // a static plane at the origin: its normal and constant
		btVector3 normal;
		btScalar constant = 0.0f;
		btVector3 centre, half; // a moving body's box, this step
	};
	static bool inFrontOf(const Proxy& box, const Proxy& plane);
	std::uint8_t& paired(int a, int b) {
		return paired_[static_cast<std::size_t>(a) * static_cast<std::size_t>(capacity_) + static_cast<std::size_t>(b)];
	}

	btHashedOverlappingPairCache pairs_;
	std::vector<Proxy*> slots_; // by slot, in use or nullptr
	std::vector<std::unique_ptr<Proxy>> owned_;
	std::vector<Proxy*> free_;
	// For slots a < b: whether the pair is in the cache; capacity_ slots a side.
	std::vector<std::uint8_t> paired_;
	int capacity_ = 0;
	int nextId_ = 1;
};

} // namespace sim::game::engine
