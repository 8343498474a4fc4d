#pragma once
#include <vector>

#include "sim/game/GameState.h"
#include "sim/game/arena/StandardArena.h"

namespace sim::game::arena {

// One triangle of a surface, counter-clockwise seen from the field.
struct Triangle {
	Vec3 a, b, c; // uu
};

// Everything a view draws of the arena's static surface, as plain triangles:
// the mesh, and each plane cut to the box that holds the mesh (a plane holds
// everywhere; beyond that box no one looks). Parts of a plane that lie
// behind another surface stay in; the depth test hides them.
std::vector<Triangle> surfaceTriangles(const ArenaGeometry& geometry);

} // namespace sim::game::arena
