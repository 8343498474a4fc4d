#pragma once
#include <vector>

#include "sim/game/arena/StandardArena.h"

namespace sim::render {

// What the 3-D view hands OpenGL: a point, its normal, and its paint, which
// the view's colour for the whole mesh multiplies.
struct SceneVertex {
	float x, y, z; // uu
	float nx, ny, nz;
	float r, g, b, a;
};

struct Colour {
	float r, g, b, a;
};

inline constexpr Colour kBlueTeam{0.16f, 0.42f, 0.95f, 1.0f};
inline constexpr Colour kOrangeTeam{1.0f, 0.50f, 0.10f, 1.0f};

// The walls above this height and the ceiling are open, only their steel
// frame drawn, so that the view under them is open to the stands and the
// sky, not a lid (ours: half the walls' height). The game's walls and
// ceiling are there all the same.
inline constexpr float kSeeThroughFromZ = 1024.0f; // uu

// The standard arena as the 3-D view paints it. A software rasteriser spends
// most of a frame shading the arena's pixels, so nothing about the paint is
// worked out per pixel: the surface comes as triangles of one colour each,
// cut where a colour changes (the field's stripes and halves, the goal
// lines), and the markings (halfway line, centre circle, goal areas, the
// goals' frames and nets) as strips of their own that fade to nothing over
// their last 1.5 uu each side, to be blended over the surface. Above
// kSeeThroughFromZ only the walls' and ceiling's steel frame is drawn (among
// the markings); beyond it stand the stands and the floodlights (the
// backdrop), which only the open part lets one see.
struct PaintedArena {
	std::vector<SceneVertex> surface;
	std::vector<SceneVertex> markings;
	std::vector<SceneVertex> backdrop;
};
PaintedArena paintStandardArena(const game::arena::ArenaGeometry& geometry);

// What the painters build with. A convex polygon, counter-clockwise seen
// from where n points, in one colour (its alpha as given).
void addFlat(std::vector<SceneVertex>& out, const std::vector<game::Vec3>& polygon, game::Vec3 n, Colour colour);
// A marking from one point to another on a surface facing n, fading to
// nothing over its last 1.5 uu each side.
void addLine(std::vector<SceneVertex>& out, game::Vec3 from, game::Vec3 to, game::Vec3 n, float halfWidth,
	Colour colour);
// A box between its lowest and highest corners, faces outwards.
void addBlock(std::vector<SceneVertex>& out, game::Vec3 lo, game::Vec3 hi, Colour colour);

} // namespace sim::render
