/*
 * Keeps the proxies in a list of slots, plus a square table of bytes that records which pairs of
 * slots the pair cache holds. createProxy reuses a freed proxy and the lowest empty slot, and
 * grows the table once the slots outnumber it. destroyProxy drops the proxy's pairs and clears its
 * row and column. Each calculateOverlappingPairs works out every moving box's centre and half
 * size, then tests each moving body against the static ones and the moving ones after it, and
 * touches the cache only when a pair's state changes.
 */
#include "sim/game/engine/PairBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace sim::game::engine {

PairBroadphase::PairBroadphase() = default;

PairBroadphase::~PairBroadphase() = default;

btBroadphaseProxy* PairBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
	void* userPtr, int collisionFilterGroup, int collisionFilterMask, btDispatcher* /*dispatcher*/) {
	Proxy* proxy = nullptr;
	// A freed proxy comes first. owned_ keeps every proxy alive as long as the broadphase, so the
	// pointers in free_ and slots_ never dangle.
	if (free_.empty()) {
		owned_.push_back(std::make_unique<Proxy>());
		proxy = owned_.back().get();
	} else {
		proxy = free_.back();
		free_.pop_back();
	}
	proxy->m_clientObject = userPtr;
	proxy->m_collisionFilterGroup = collisionFilterGroup;
	proxy->m_collisionFilterMask = collisionFilterMask;
	proxy->m_aabbMin = aabbMin;
	proxy->m_aabbMax = aabbMax;
	proxy->m_uniqueId = nextId_++;
	const auto* body = static_cast<const btCollisionObject*>(userPtr);
	const btCollisionShape* shape = body != nullptr ? body->getCollisionShape() : nullptr;
	const btTransform& where = body != nullptr ? body->getWorldTransform() : btTransform::getIdentity();
	proxy->fixed = body != nullptr && body->isStaticObject();
	// Only a static plane with an identity transform counts as a plane. Its shape's normal and
	// constant are then used as world values without transforming them.
	proxy->plane = shape != nullptr && shape->getShapeType() == STATIC_PLANE_PROXYTYPE && body->isStaticObject()
		&& where.getOrigin() == btVector3(0, 0, 0) && where.getBasis() == btMatrix3x3::getIdentity();
	if (proxy->plane) {
		const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
		proxy->normal = plane->getPlaneNormal();
		proxy->constant = plane->getPlaneConstant();
	}
	// The lowest free slot: a body that comes back takes its place again.
	const auto gap = std::find(slots_.begin(), slots_.end(), nullptr);
	proxy->slot = static_cast<int>(gap - slots_.begin());
	if (gap == slots_.end()) {
		slots_.push_back(proxy);
	} else {
		*gap = proxy;
	}
	// The table doubles, starting at 16: the 17th slot turns 16 a side into 32. The old rows are
	// copied at the new stride, and the new cells start unpaired.
	if (static_cast<int>(slots_.size()) > capacity_) {
		const int grown = std::max(16, capacity_ * 2);
		std::vector<std::uint8_t> table(static_cast<std::size_t>(grown) * static_cast<std::size_t>(grown), 0);
		for (int a = 0; a < capacity_; ++a) {
			std::copy_n(&paired(a, 0), capacity_, &table[static_cast<std::size_t>(a) * static_cast<std::size_t>(grown)]);
		}
		paired_ = std::move(table);
		capacity_ = grown;
	}
	return proxy;
}

void PairBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
	auto* proxy = static_cast<Proxy*>(absProxy);
	// The cache's pairs go first, through the dispatcher. The slot's bytes are then cleared, so a
	// proxy that later takes this slot starts with no pairs.
	pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
	const int s = proxy->slot;
	for (int other = 0; other < capacity_; ++other) {
		// The table is only read with the lower slot first, so clearing that one cell covers both
		// orders.
		paired(std::min(s, other), std::max(s, other)) = 0;
	}
	slots_[static_cast<std::size_t>(s)] = nullptr;
	proxy->m_clientObject = nullptr;
	proxy->slot = -1;
	free_.push_back(proxy);
}

void PairBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
	btDispatcher* /*dispatcher*/) {
	proxy->m_aabbMin = aabbMin;
	proxy->m_aabbMax = aabbMax;
}

void PairBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
	aabbMin = proxy->m_aabbMin;
	aabbMax = proxy->m_aabbMax;
}

void PairBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
	const btVector3& aabbMin, const btVector3& aabbMax) {
	// The box of the segment, grown by the caller's extents, is tested against each proxy's box.
	// The callback does the exact test.
	btVector3 lo = rayFrom, hi = rayFrom;
	lo.setMin(rayTo);
	hi.setMax(rayTo);
	lo += aabbMin;
	hi += aabbMax;
	for (Proxy* proxy : slots_) {
		if (proxy != nullptr && TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) {
			rayCallback.process(proxy);
		}
	}
}

void PairBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
	for (Proxy* proxy : slots_) {
		if (proxy != nullptr && TestAabbAgainstAabb2(aabbMin, aabbMax, proxy->m_aabbMin, proxy->m_aabbMax)) {
			callback.process(proxy);
		}
	}
}

namespace {
// How far in front of a plane a box must be for its pair to go, engine units
// (2.5 uu): the box already holds the contact distance, this is for rounding.
constexpr btScalar kPlaneSlack = 0.05f;
} // namespace

bool PairBroadphase::inFrontOf(const Proxy& box, const Proxy& plane) {
	const btVector3& n = plane.normal;
	// The box's reach along the normal is subtracted from its centre's distance. For example,
	// normal (0,0,1), constant 0, centre z 1 and half z 0.5 give 0.5, which is above the slack, so
	// the box is in front.
	const btScalar nearest = n.dot(box.centre) - plane.constant
		- (std::fabs(n.x()) * box.half.x() + std::fabs(n.y()) * box.half.y() + std::fabs(n.z()) * box.half.z());
	return nearest > kPlaneSlack;
}

void PairBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
	// A static proxy's centre and half are never set. inFrontOf only reads them from the moving
	// side.
	for (Proxy* proxy : slots_) {
		if (proxy != nullptr && !proxy->fixed) {
			proxy->centre = (proxy->m_aabbMin + proxy->m_aabbMax) * 0.5f;
			proxy->half = (proxy->m_aabbMax - proxy->m_aabbMin) * 0.5f;
		}
	}
	// Each moving body in turn against every static one and every moving one
	// after it, all in the order of the slots.
	const int count = static_cast<int>(slots_.size());
	for (int a = 0; a < count; ++a) {
		Proxy* first = slots_[static_cast<std::size_t>(a)];
		if (first == nullptr || first->fixed) {
			continue;
		}
		for (int b = 0; b < count; ++b) {
			Proxy* second = slots_[static_cast<std::size_t>(b)];
			// A static second is tested at any slot, but a moving second only after a. This way
			// each moving pair is tested once.
			if (second == nullptr || b == a || (!second->fixed && b < a)) {
				continue;
			}
			// A plane's box is the whole world: what counts is the side of it.
			const bool near = second->plane ? !inFrontOf(*first, *second)
											: TestAabbAgainstAabb2(first->m_aabbMin, first->m_aabbMax,
												  second->m_aabbMin, second->m_aabbMax);
			// A pair the cache's filter rejects is treated like one that is far apart, so an
			// existing entry for it is removed.
			const bool wanted = near && pairs_.needsBroadphaseCollision(first, second);
			std::uint8_t& held = paired(std::min(a, b), std::max(a, b));
			if (wanted && held == 0) {
				pairs_.addOverlappingPair(first, second);
				held = 1;
			} else if (!wanted && held != 0) {
				pairs_.removeOverlappingPair(first, second, dispatcher);
				held = 0;
			}
		}
	}
}

void PairBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
	// No space is partitioned, so the broadphase reports unbounded extents.
	aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
	aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

} // namespace sim::game::engine
