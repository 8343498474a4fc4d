#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/game/GameState.h"

// The standard arena as plain geometry, built from its figures alone
// (sim/game/arena/ArenaFigures.h): what the engine's bodies are made of, and
// what the views draw.
namespace sim::game::arena {

// A flat part that holds everywhere: the points p with dot(normal, p) =
// offset. The normal has unit length and points into the field; behind the
// plane everything is solid.
struct Plane {
	Vec3 normal;
	float offset = 0.0f; // uu
};

// The surfaces: the curved parts and those with a hole in them (the back
// walls around the goal mouths, the goals) as one triangle mesh, the flat
// parts as planes: the floor, the ceiling, the side walls and the corner
// walls. Together they close the field and the goals.
struct ArenaGeometry {
	std::vector<Vec3> vertices; // uu; triangles that meet share their vertices
	// Three a triangle, counter-clockwise seen from the field: the normal
	// (b - a) × (c - a) points into it.
	std::vector<std::uint32_t> indices;
	std::vector<Plane> planes; // floor, ceiling, side walls (+x, -x), corners (+x+y, -x+y, -x-y, +x-y)

	std::size_t triangleCount() const { return indices.size() / 3; }
};

// The standard arena; the same, vertex for vertex, on every call.
ArenaGeometry standardArena();

} // namespace sim::game::arena
