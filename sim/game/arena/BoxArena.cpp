/*
 * Adds six static planes to the engine at the arena's lines, each facing inward: floor, ceiling,
 * both side walls and both back walls.
 */
#include "sim/game/arena/BoxArena.h"

namespace sim::game::arena {

namespace {
// The plane n · p = distance (uu), facing the inside along n.
void addPlane(engine::Engine& engine, btVector3 normal, float distance) {
	// The distance is converted from uu to engine units, so the ceiling's -2044 uu becomes -40.88.
	auto shape = std::make_unique<btStaticPlaneShape>(normal, distance / figures::kUuPerEngineUnit);
	btTransform where;
	where.setIdentity();
	engine.addArenaPart(std::move(shape), where);
}
} // namespace

void addBoxArena(engine::Engine& engine) {
	addPlane(engine, {0, 0, 1}, 0.0f);
	addPlane(engine, {0, 0, -1}, -figures::kCeilingZ);
	addPlane(engine, {1, 0, 0}, -figures::kSideWallX);
	addPlane(engine, {-1, 0, 0}, -figures::kSideWallX);
	addPlane(engine, {0, 1, 0}, -figures::kBackWallY);
	addPlane(engine, {0, -1, 0}, -figures::kBackWallY);
}

} // namespace sim::game::arena
