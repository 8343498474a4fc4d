#pragma once
#include <optional>
#include <vector>

#include "sim/game/arena/StandardArena.h"
#include "sim/game/arena/SurfaceTriangles.h"
#include "sim/game/track/TrackFile.h"
#include "sim/render/ArenaPaint.h"

namespace sim::render {

// Where a road ends: a side of the surface that no other face continues, or
// a crease sharper than a bank (a rail's foot). `inward` lies in the road,
// at right angles to the edge, pointing onto it.
struct RoadEdge {
	game::Vec3 from, to; // uu
	game::Vec3 inward;
	game::Vec3 normal; // the road's there
};
std::vector<RoadEdge> roadEdges(const std::vector<game::arena::Triangle>& triangles);

// A face that a car drives on rather than against (ours): a bank of up to
// some 50° still counts as road.
bool isRoad(game::Vec3 normal);

// The height of the highest road face straight above or below (x, y) at or
// under `under` uu; none where no face is.
std::optional<float> roadHeightAt(const std::vector<game::arena::Triangle>& triangles, float x, float y,
	float under = 1e9f);

// A track as the 3-D view paints it: the road grey and its rails in a
// colour of their own, a white line along each of the road's edges, the
// start line chequered across the road under gate_0, and a post at each
// end of every gate with a banner between their tops (white for the start,
// yellow for the checkpoints). The racing line, draped on the road, comes
// apart: the view shows it only when asked.
struct PaintedTrack {
	PaintedArena arena; // its backdrop holds the gates' posts and banners
	std::vector<SceneVertex> racingLine;
};
PaintedTrack paintTrack(const game::arena::ArenaGeometry& geometry, const std::vector<game::TrackGate>& gates,
	const std::vector<game::Vec3>& line);

// The track from above, for the minimap and the arena camera: its faces
// (road or rail), its road's edges and the box that holds it.
struct TrackPlan {
	struct Face {
		float ax, ay, bx, by, cx, cy; // uu
		bool road = true;
	};
	std::vector<Face> faces;
	std::vector<RoadEdge> edges;
	float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
TrackPlan planTrack(const game::arena::ArenaGeometry& geometry);

// The two corners a gate stands on (its lowest), and its two highest.
struct GateFeet {
	game::Vec3 left, right, topLeft, topRight;
};
GateFeet feetOf(const game::TrackGate& gate);

} // namespace sim::render
