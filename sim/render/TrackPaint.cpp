/*
 * Turns an arena's surface triangles into coloured scene geometry for the 3-D view and into a flat
 * plan for top-down views. roadEdges matches the sides that faces share by their rounded corner
 * positions and keeps the sides of road faces where the road stops. paintTrack colours every face,
 * lays a white line inside each such edge, marks each gate across the road with posts and a
 * banner, and drapes the racing line over the surface using roadHeightAt. planTrack reuses the
 * same triangles and edges in two dimensions.
 */
#include "sim/render/TrackPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "sim/game/VecMath.h"

namespace sim::render {
namespace {

using game::Vec3;
using game::arena::Triangle;

constexpr Colour kRoadGrey{0.46f, 0.47f, 0.50f, 1.0f};
constexpr Colour kRail{0.66f, 0.36f, 0.30f, 1.0f};
constexpr Colour kEdgeWhite{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Colour kStartBlack{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Colour kGateYellow{1.0f, 0.86f, 0.25f, 1.0f};
constexpr Colour kLineCyan{0.30f, 0.95f, 1.0f, 0.85f};
// Neighbouring faces that meet at more than this are two things, a road and
// what stands at its side, not one bending road (ours).
constexpr float kCreaseCos = 0.9f; // about 25°
// The line's centre is set kEdgeHalfWidth + 4 uu in from the edge, so the paint runs from 4 to 28
// uu inside the road.
constexpr float kEdgeHalfWidth = 12.0f; // uu
constexpr float kStartSquare = 60.0f; // uu, each of the start line's squares
constexpr float kPostHalfWidth = 18.0f;
constexpr float kBannerDepth = 70.0f; // uu down from a gate's top
constexpr float kLineHalfWidth = 16.0f;
constexpr float kLineStep = 100.0f; // uu between the draped line's points
constexpr float kAboveRoad = 3.0f; // uu: the racing line lies this far over the road

// The normal follows the corner order a, b, c, so a face wound clockwise seen from above gets a
// downward normal and is painted as rail.
Vec3 normalOf(const Triangle& t) {
	return game::normalized(game::cross(t.b - t.a, t.c - t.a));
}

// Where a point of the surface is, to find the faces that share a side.
using Key = std::array<long, 3>;
// Rounds to hundredths of a uu, so corners differing by float noise share a key, unless they
// straddle a rounding boundary.
Key keyOf(Vec3 p) {
	return {std::lround(p.x * 100.0f), std::lround(p.y * 100.0f), std::lround(p.z * 100.0f)};
}

// The line across the road under a gate, following the road's height.
std::vector<Vec3> acrossUnder(const std::vector<Triangle>& triangles, const GateFeet& feet, float step) {
	// Uses ceil(length / step) pieces, at least 1: a 250 uu span at step 60 gives 5 pieces and 6
	// points. A point keeps its own height where no face lies under it.
	const Vec3 span = feet.right - feet.left;
	const int pieces = std::max(1, static_cast<int>(std::ceil(game::length(span) / step)));
	const float top = std::fmax(feet.topLeft.z, feet.topRight.z);
	std::vector<Vec3> points;
	for (int i = 0; i <= pieces; ++i) {
		Vec3 p = feet.left + span * (static_cast<float>(i) / static_cast<float>(pieces));
		if (const auto z = roadHeightAt(triangles, p.x, p.y, top)) {
			p.z = *z;
		}
		points.push_back(p);
	}
	return points;
}

} // namespace

// The threshold 0.64 is the cosine of about 50°; a face whose normal points down is never road.
bool isRoad(Vec3 normal) {
	return normal.z > 0.64f;
}

std::vector<RoadEdge> roadEdges(const std::vector<Triangle>& triangles) {
	// Each side, by its two ends in either order, and the faces that have it.
	std::map<std::pair<Key, Key>, std::vector<std::size_t>> sides;
	for (std::size_t i = 0; i < triangles.size(); ++i) {
		const Triangle& t = triangles[i];
		const Vec3 corners[3] = {t.a, t.b, t.c};
		for (int k = 0; k < 3; ++k) {
			Key a = keyOf(corners[k]), b = keyOf(corners[(k + 1) % 3]);
			if (b < a) {
				std::swap(a, b);
			}
			sides[{a, b}].push_back(i);
		}
	}
	std::vector<RoadEdge> edges;
	for (std::size_t i = 0; i < triangles.size(); ++i) {
		const Triangle& t = triangles[i];
		const Vec3 n = normalOf(t);
		if (!isRoad(n)) {
			continue;
		}
		const Vec3 corners[3] = {t.a, t.b, t.c};
		for (int k = 0; k < 3; ++k) {
			const Vec3 from = corners[k], to = corners[(k + 1) % 3], third = corners[(k + 2) % 3];
			Key a = keyOf(from), b = keyOf(to);
			if (b < a) {
				std::swap(a, b);
			}
			const std::vector<std::size_t>& faces = sides[{a, b}];
			// A side with only one face is the surface's border; faces always includes i itself,
			// so that entry is skipped in the loop below.
			bool ends = faces.size() == 1;
			for (std::size_t other : faces) {
				if (other != i && game::dot(normalOf(triangles[other]), n) < kCreaseCos) {
					ends = true;
				}
			}
			if (!ends) {
				continue;
			}
			const Vec3 along = game::normalized(to - from);
			// The cross product lies in the face at right angles to the edge; it is flipped
			// towards the third corner so it points onto the road whatever the winding.
			Vec3 inward = game::normalized(game::cross(n, along));
			if (game::dot(inward, third - from) < 0.0f) {
				inward = inward * -1.0f;
			}
			edges.push_back({from, to, inward, n});
		}
	}
	return edges;
}

std::optional<float> roadHeightAt(const std::vector<Triangle>& triangles, float x, float y, float under) {
	std::optional<float> best;
	for (const Triangle& t : triangles) {
		// Barycentric in the plane seen from above.
		const float d = (t.b.y - t.c.y) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.y - t.c.y);
		if (std::fabs(d) < 1e-6f) {
			continue;
		}
		const float u = ((t.b.y - t.c.y) * (x - t.c.x) + (t.c.x - t.b.x) * (y - t.c.y)) / d;
		const float v = ((t.c.y - t.a.y) * (x - t.c.x) + (t.a.x - t.c.x) * (y - t.c.y)) / d;
		const float w = 1.0f - u - v;
		// The small tolerance keeps points on a shared side inside both faces.
		if (u < -1e-4f || v < -1e-4f || w < -1e-4f) {
			continue;
		}
		const float z = u * t.a.z + v * t.b.z + w * t.c.z;
		// Any face counts here, road or rail; under keeps faces above that height (for example,
		// overhead ones) out.
		if (z <= under && (!best || z > *best)) {
			best = z;
		}
	}
	return best;
}

GateFeet feetOf(const game::TrackGate& gate) {
	std::array<Vec3, 4> corners = gate.corners;
	// Corners with equal heights may come out of the sort in either order.
	std::sort(corners.begin(), corners.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; });
	GateFeet feet{corners[0], corners[1], corners[2], corners[3]};
	const auto flat = [](Vec3 v) { return game::length(Vec3{v.x, v.y, 0}); };
	// topLeft becomes the top corner nearer left in plan; left and right themselves are only the
	// lower pair, in sorted order.
	if (flat(feet.topLeft - feet.left) > flat(feet.topRight - feet.left)) {
		std::swap(feet.topLeft, feet.topRight);
	}
	return feet;
}

PaintedTrack paintTrack(const game::arena::ArenaGeometry& geometry, const std::vector<game::TrackGate>& gates,
	const std::vector<Vec3>& line) {
	PaintedTrack painted;
	const std::vector<Triangle> triangles = game::arena::surfaceTriangles(geometry);
	for (const Triangle& t : triangles) {
		const Vec3 n = normalOf(t);
		addFlat(painted.arena.surface, {t.a, t.b, t.c}, n, isRoad(n) ? kRoadGrey : kRail);
	}
	for (const RoadEdge& edge : roadEdges(triangles)) {
		const Vec3 in = edge.inward * (kEdgeHalfWidth + 4.0f);
		addLine(painted.arena.markings, edge.from + in, edge.to + in, edge.normal, kEdgeHalfWidth, kEdgeWhite);
	}
	for (std::size_t g = 0; g < gates.size(); ++g) {
		const GateFeet feet = feetOf(gates[g]);
		// Gate 0 is always the start line; every later gate is a checkpoint.
		const bool start = g == 0;
		const std::vector<Vec3> across = acrossUnder(triangles, feet, kStartSquare);
		if (start) {
			// Two rows of squares, black and white by turns.
			const Vec3 along = game::normalized(game::cross(Vec3{0, 0, 1}, feet.right - feet.left));
			for (std::size_t i = 0; i + 1 < across.size(); ++i) {
				// Row -1 covers 60 uu behind the points of across and row 0 covers 60 uu ahead, so
				// the squares straddle the gate.
				for (int row : {-1, 0}) {
					// The 1 uu lift lays the paint over the road face rather than in it.
					const Vec3 a = across[i] + along * (kStartSquare * static_cast<float>(row)) + Vec3{0, 0, 1.0f};
					const Vec3 b = across[i + 1] + along * (kStartSquare * static_cast<float>(row)) + Vec3{0, 0, 1.0f};
					const Vec3 c = b + along * kStartSquare, d = a + along * kStartSquare;
					Vec3 n = game::normalized(game::cross(b - a, d - a));
					std::vector<Vec3> square{a, b, c, d};
					if (n.z < 0.0f) {
						square = {a, d, c, b};
						n = n * -1.0f;
					}
					// i=0 gives white in row -1 and black in row 0, and i=1 gives the reverse, so
					// the squares alternate both along and across the road.
					const bool white = ((i + static_cast<std::size_t>(row + 1)) % 2) == 0;
					addFlat(painted.arena.markings, square, n, white ? kEdgeWhite : kStartBlack);
				}
			}
		} else {
			for (std::size_t i = 0; i + 1 < across.size(); ++i) {
				addLine(painted.arena.markings, across[i] + Vec3{0, 0, 1.0f}, across[i + 1] + Vec3{0, 0, 1.0f},
					{0, 0, 1}, 8.0f, kGateYellow);
			}
		}
		// Brighter than white paint: lit from the side, they still read white
		// (or yellow) against the sky.
		const Colour colour = start ? Colour{1.6f, 1.6f, 1.6f, 1.0f} : Colour{1.5f, 1.3f, 0.4f, 1.0f};
		const float top = std::fmax(feet.topLeft.z, feet.topRight.z);
		// The posts stand at the ends of across, so their feet sit at the road height found there,
		// not at the gate's own corners.
		for (Vec3 foot : {across.front(), across.back()}) {
			addBlock(painted.arena.backdrop, {foot.x - kPostHalfWidth, foot.y - kPostHalfWidth, foot.z},
				{foot.x + kPostHalfWidth, foot.y + kPostHalfWidth, top}, colour);
		}
		// The banner faces both ways.
		const Vec3 a{across.front().x, across.front().y, top - kBannerDepth}, b{across.back().x, across.back().y, top - kBannerDepth};
		const Vec3 up{0, 0, kBannerDepth};
		// The banner's normal is horizontal; the second quad reverses both the winding and the
		// normal so that its back shows as well.
		const Vec3 n = game::normalized(game::cross(b - a, up));
		const Colour banner = start ? Colour{1.6f, 1.6f, 1.6f, 1.0f} : Colour{1.5f, 1.2f, 0.25f, 1.0f};
		addFlat(painted.arena.backdrop, {a, b, b + up, a + up}, n, banner);
		addFlat(painted.arena.backdrop, {b, a, a + up, b + up}, n * -1.0f, banner);
	}
	// The racing line, laid on the road a point every kLineStep.
	std::vector<Vec3> draped;
	// Each segment gives the points before its end, and the next segment starts at that end, so no
	// point repeats: a 250 uu segment yields points at 0, 83.3 and 166.7.
	for (std::size_t i = 0; i + 1 < line.size(); ++i) {
		const Vec3 span = line[i + 1] - line[i];
		const int pieces = std::max(1, static_cast<int>(std::ceil(game::length(span) / kLineStep)));
		for (int k = 0; k < pieces; ++k) {
			draped.push_back(line[i] + span * (static_cast<float>(k) / static_cast<float>(pieces)));
		}
	}
	// An empty line drapes nothing; a single point gives one point and no segments.
	if (!line.empty()) {
		draped.push_back(line.back());
	}
	for (Vec3& p : draped) {
		// No height limit applies here, so the highest face over the point wins.
		if (const auto z = roadHeightAt(triangles, p.x, p.y)) {
			p.z = *z;
		}
		p.z += kAboveRoad;
	}
	for (std::size_t i = 0; i + 1 < draped.size(); ++i) {
		// Pieces of 1 uu or less, such as those from repeated points in line, are not drawn.
		if (game::length(draped[i + 1] - draped[i]) > 1.0f) {
			addLine(painted.racingLine, draped[i], draped[i + 1], {0, 0, 1}, kLineHalfWidth, kLineCyan);
		}
	}
	return painted;
}

TrackPlan planTrack(const game::arena::ArenaGeometry& geometry) {
	TrackPlan plan;
	const std::vector<Triangle> triangles = game::arena::surfaceTriangles(geometry);
	// The first kept corner seeds the box; if no face is kept, the box stays all zeros.
	bool first = true;
	for (const Triangle& t : triangles) {
		const Vec3 n = normalOf(t);
		// Faces seen edge on from above hide nothing.
		if (std::fabs(n.z) < 0.05f) {
			continue;
		}
		// Faces facing down are kept too, marked as not road.
		plan.faces.push_back({t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, isRoad(n)});
		for (const Vec3& p : {t.a, t.b, t.c}) {
			if (first) {
				plan.minX = plan.maxX = p.x;
				plan.minY = plan.maxY = p.y;
				first = false;
			}
			plan.minX = std::fmin(plan.minX, p.x);
			plan.maxX = std::fmax(plan.maxX, p.x);
			plan.minY = std::fmin(plan.minY, p.y);
			plan.maxY = std::fmax(plan.maxY, p.y);
		}
	}
	// Edges are found from every triangle, including the near-vertical faces left out of faces
	// above.
	plan.edges = roadEdges(triangles);
	return plan;
}

} // namespace sim::render
