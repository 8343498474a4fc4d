// Any text as a track file: read and checked as sim_arena reads it, and a
// track that passes is put into an engine world as the game puts it, its
// collision grid built and asked about boxes and rays around the track.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/game/arena/ArenaCollision.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/track/TrackFile.h"
#include "sim/text/Refused.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	sim::game::Track track;
	try {
		track = sim::game::parseTrack(text, "fuzz.obj");
	} catch (const sim::Refused&) {
		return 0;
	}
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher(&configuration);
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
	sim::game::arena::ArenaGeometry layout;
	layout.vertices = track.surface.vertices;
	layout.indices = track.surface.indices;
	const sim::game::arena::ArenaCollision arena(world, layout);
	// Boxes at the spawn, at each surface vertex and far beyond, and a ray
	// down from the spawn as a wheel's.
	const btVector3 spawn = btVector3(track.spawn.x, track.spawn.y, track.spawn.z) / 50.0f;
	const btVector3 half(1.0f, 1.0f, 1.0f);
	(void)arena.meshNear(spawn - half, spawn + half);
	for (const sim::game::Vec3& v : track.surface.vertices) {
		const btVector3 p = btVector3(v.x, v.y, v.z) / 50.0f;
		(void)arena.meshNear(p - half, p + half);
	}
	(void)arena.meshNear(btVector3(-1e30f, -1e30f, -1e30f), btVector3(1e30f, 1e30f, 1e30f));
	btCollisionWorld::ClosestRayResultCallback hit(spawn, spawn - btVector3(0.0f, 0.0f, 20.0f));
	hit.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
	hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
	arena.rayTest(world, hit);
	return 0;
}
