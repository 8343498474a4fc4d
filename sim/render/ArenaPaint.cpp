#include "sim/render/ArenaPaint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sim/game/Arena.h"
#include "sim/game/VecMath.h"
#include "sim/game/arena/SurfaceTriangles.h"
#include "sim/render/FieldMarkings.h"

namespace sim::render {
namespace {

using game::Vec3;
using Polygon = std::vector<Vec3>;

constexpr float kStripeLength = 512.0f; // uu along y; the goal lines fall on a stripe's edge
constexpr float kFade = 1.5f; // uu either side of a marking's edge
constexpr float kLineHalfWidth = 10.0f;
constexpr float kFrameHalfWidth = 20.0f; // the goal's posts and crossbar on the back wall
constexpr float kNetSpacing = 60.0f;
constexpr float kNetHalfWidth = 4.0f;
constexpr float kPi = 3.14159265358979f;

struct Rgb {
	float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
	return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scaled(Rgb c, float s) {
	return {c.r * s, c.g * s, c.b * s};
}
Rgb teamAt(float y) {
	const Colour& team = y < 0.0f ? kBlueTeam : kOrangeTeam;
	return {team.r, team.g, team.b};
}

constexpr Rgb kWallGrey{0.47f, 0.50f, 0.57f};
constexpr Rgb kNetWhite{0.95f, 0.95f, 0.95f};
constexpr Rgb kLineWhite{0.93f, 0.93f, 0.93f};
constexpr Rgb kSteel{0.24f, 0.26f, 0.30f};
constexpr float kRibSpacing = 1024.0f; // uu, across the open part both ways
constexpr float kRibHalfWidth = 12.0f;
constexpr float kBeamHalfWidth = 18.0f; // where the open part begins

// The colour of a piece of surface that lies within one stripe and one half.
Rgb surfaceColour(Vec3 p, Vec3 n) {
	const Rgb team = teamAt(p.y);
	const float ay = std::fabs(p.y);
	if (ay > game::Arena::kWallY + 2.0f) {
		return ay > game::Arena::kWallY + game::Arena::kGoalDepth - 2.0f ? kNetWhite : scaled(team, 0.95f);
	}
	if (n.z > 0.95f && p.z < 1.0f) {
		const float index = std::floor(p.y / kStripeLength);
		const float stripe = index - 2.0f * std::floor(index / 2.0f);
		const Rgb grass = mix({0.16f, 0.42f, 0.20f}, {0.19f, 0.48f, 0.23f}, stripe);
		return mix(grass, team, 0.12f);
	}
	if (std::fabs(n.y) > 0.9f && ay > game::Arena::kWallY - 2.0f) {
		return kWallGrey;
	}
	return mix(kWallGrey, team, 0.15f);
}

// The walls are floodlit from above the stands: brightest at their foot,
// so that where the floor ends reads from across the field.
float floodlight(Vec3 p, Vec3 n) {
	if (n.z > 0.95f && p.z < 1.0f) {
		return 1.0f;
	}
	return 1.12f - 0.3f * std::clamp(p.z / kSeeThroughFromZ, 0.0f, 1.0f);
}

float along(Vec3 p, int axis) {
	return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Both sides of the plane where the axis (0 x, 1 y, 2 z) is cut, each still
// convex.
void splitAt(const Polygon& polygon, int axis, float cut, Polygon& below, Polygon& above) {
	below.clear();
	above.clear();
	for (std::size_t i = 0; i < polygon.size(); ++i) {
		const Vec3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
		const float pa = along(a, axis), pb = along(b, axis);
		(pa < cut ? below : above).push_back(a);
		if ((pa < cut) != (pb < cut)) {
			const Vec3 crossing = a + (b - a) * ((cut - pa) / (pb - pa));
			below.push_back(crossing);
			above.push_back(crossing);
		}
	}
}

void addPolygon(std::vector<SceneVertex>& out, const Polygon& polygon, Vec3 n, Rgb c, float alpha = 1.0f) {
	for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
		for (const Vec3& p : {polygon[0], polygon[i], polygon[i + 1]}) {
			out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, alpha});
		}
	}
}

// Lit by the floodlights, a vertex at a time.
void addFloodlit(std::vector<SceneVertex>& out, const Polygon& polygon, Vec3 n, Rgb c) {
	for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
		for (const Vec3& p : {polygon[0], polygon[i], polygon[i + 1]}) {
			const Rgb lit = scaled(c, floodlight(p, n));
			out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, std::fmin(lit.r, 1.0f), std::fmin(lit.g, 1.0f),
				std::fmin(lit.b, 1.0f), 1.0f});
		}
	}
}

Vec3 normalOf(const game::arena::Triangle& t) {
	return game::normalized(game::cross(t.b - t.a, t.c - t.a));
}

// A marking along a line on a surface: points along its middle, and at each
// the unit vector across it in the surface.
struct Strip {
	std::vector<Vec3> middle;
	std::vector<Vec3> across;
};

void addStrip(std::vector<SceneVertex>& out, const Strip& strip, Vec3 n, float halfWidth, Rgb c) {
	const float offsets[4] = {-halfWidth - kFade, -halfWidth + kFade, halfWidth - kFade, halfWidth + kFade};
	const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
	const auto vertex = [&](std::size_t i, int k) {
		const Vec3 p = strip.middle[i] + strip.across[i] * offsets[k];
		return SceneVertex{p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, alphas[k]};
	};
	for (std::size_t i = 0; i + 1 < strip.middle.size(); ++i) {
		for (int k = 0; k < 3; ++k) {
			SceneVertex a = vertex(i, k), b = vertex(i + 1, k), d = vertex(i + 1, k + 1), e = vertex(i, k + 1);
			// Counter-clockwise seen from where the normal points, or culled.
			const Vec3 pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z}, pd{d.x, d.y, d.z};
			if (game::dot(game::cross(pb - pa, pd - pa), n) < 0.0f) {
				std::swap(b, e);
			}
			out.insert(out.end(), {a, b, d, a, d, e});
		}
	}
}

Strip straight(Vec3 from, Vec3 to, Vec3 n) {
	const Vec3 across = game::normalized(game::cross(n, to - from));
	return {{from, to}, {across, across}};
}

void floorMarkings(std::vector<SceneVertex>& out) {
	const Vec3 up{0, 0, 1};
	const float x = game::Arena::kWallX, y = game::Arena::kWallY;
	addStrip(out, straight({-x, 0, 0}, {x, 0, 0}, up), up, kLineHalfWidth, kLineWhite);
	Strip circle;
	constexpr int kSegments = 128;
	for (int i = 0; i <= kSegments; ++i) {
		const float angle = 2.0f * kPi * static_cast<float>(i) / kSegments;
		const Vec3 radial{std::cos(angle), std::sin(angle), 0};
		circle.middle.push_back(radial * kCentreCircleRadius);
		circle.across.push_back(radial);
	}
	addStrip(out, circle, up, kLineHalfWidth, kLineWhite);
	for (float side : {-1.0f, 1.0f}) {
		const float front = side * (y - kGoalAreaDepth);
		addStrip(out,
			straight({-kGoalAreaHalfWidth - kLineHalfWidth, front, 0}, {kGoalAreaHalfWidth + kLineHalfWidth, front, 0},
				up),
			up, kLineHalfWidth, kLineWhite);
		for (float edge : {-kGoalAreaHalfWidth, kGoalAreaHalfWidth}) {
			addStrip(out, straight({edge, front - side * kLineHalfWidth, 0}, {edge, side * y, 0}, up), up, kLineHalfWidth,
				kLineWhite);
		}
	}
}

// Each goal's frame round its mouth on the back wall, and its net at the back.
void goalMarkings(std::vector<SceneVertex>& out) {
	const float halfWidth = game::Arena::kGoalWidth * 0.5f, height = game::Arena::kGoalHeight;
	for (float side : {-1.0f, 1.0f}) {
		const Rgb team = teamAt(side);
		const Vec3 toField{0, -side, 0};
		const float wall = side * game::Arena::kWallY;
		for (float post : {-1.0f, 1.0f}) {
			const float px = post * (halfWidth + kFrameHalfWidth);
			addStrip(out, straight({px, wall, 0}, {px, wall, height + 2.0f * kFrameHalfWidth}, toField), toField,
				kFrameHalfWidth, team);
		}
		const float barZ = height + kFrameHalfWidth, barX = halfWidth + 2.0f * kFrameHalfWidth;
		addStrip(out, straight({-barX, wall, barZ}, {barX, wall, barZ}, toField), toField, kFrameHalfWidth, team);

		const float net = side * (game::Arena::kWallY + game::Arena::kGoalDepth);
		const Rgb cord = scaled(team, 0.35f);
		for (float nx = std::ceil((-halfWidth - kNetSpacing / 2) / kNetSpacing) * kNetSpacing + kNetSpacing / 2;
			 nx < halfWidth; nx += kNetSpacing) {
			addStrip(out, straight({nx, net, 0}, {nx, net, height}, toField), toField, kNetHalfWidth, cord);
		}
		for (float nz = kNetSpacing / 2; nz < height; nz += kNetSpacing) {
			addStrip(out, straight({-halfWidth, net, nz}, {halfWidth, net, nz}, toField), toField, kNetHalfWidth, cord);
		}
	}
}

// A bar of steel along a surface: one quad, no fading edges (it is dark and
// thin, and a frame has hundreds of them).
void addBar(std::vector<SceneVertex>& out, Vec3 from, Vec3 to, Vec3 n, float halfWidth) {
	const Vec3 across = game::normalized(game::cross(n, to - from)) * halfWidth;
	Polygon quad{from - across, to - across, to + across, from + across};
	if (game::dot(game::cross(quad[1] - quad[0], quad[3] - quad[0]), n) < 0.0f) {
		quad = {from - across, from + across, to + across, to - across};
	}
	addPolygon(out, quad, n, kSteel);
}

// Where the triangle meets the plane (axis = cut), if it crosses it.
bool crossing(const game::arena::Triangle& t, int axis, float cut, Vec3& from, Vec3& to) {
	const Vec3 corners[3] = {t.a, t.b, t.c};
	int found = 0;
	Vec3 points[2];
	for (int i = 0; i < 3 && found < 2; ++i) {
		const Vec3 a = corners[i], b = corners[(i + 1) % 3];
		const float pa = along(a, axis), pb = along(b, axis);
		if ((pa < cut) != (pb < cut)) {
			points[found++] = a + (b - a) * ((cut - pa) / (pb - pa));
		}
	}
	if (found < 2 || game::length(points[1] - points[0]) < 1.0f) {
		return false;
	}
	from = points[0];
	to = points[1];
	return true;
}

// The steel frame of the open upper walls and ceiling: ribs up the walls and
// across the ceiling every kRibSpacing both ways, and a beam round the arena
// where the walls open. Cut from the surface itself, so they follow its
// curves. (A pane of glass over it, blended, cost a software rasteriser 47
// million instructions a frame, half as much again: the frame alone says
// where the arena ends.)
void openFrame(std::vector<SceneVertex>& out, const game::arena::Triangle& t, Vec3 n) {
	const float top = std::fmax(t.a.z, std::fmax(t.b.z, t.c.z));
	if (top <= kSeeThroughFromZ) {
		return;
	}
	Vec3 from, to;
	for (int axis : {0, 1}) {
		const float low = std::fmin(along(t.a, axis), std::fmin(along(t.b, axis), along(t.c, axis)));
		const float high = std::fmax(along(t.a, axis), std::fmax(along(t.b, axis), along(t.c, axis)));
		for (float cut = std::ceil(low / kRibSpacing) * kRibSpacing; cut <= high; cut += kRibSpacing) {
			if (!crossing(t, axis, cut, from, to)) {
				continue;
			}
			if (from.z < kSeeThroughFromZ && to.z < kSeeThroughFromZ) {
				continue;
			}
			// Only the part above the walls' top.
			const auto clip = [](Vec3& end, Vec3 other) {
				if (end.z < kSeeThroughFromZ) {
					end = end + (other - end) * ((kSeeThroughFromZ - end.z) / (other.z - end.z));
				}
			};
			clip(from, to);
			clip(to, from);
			if (game::length(to - from) >= 1.0f) {
				addBar(out, from, to, n, kRibHalfWidth);
			}
		}
	}
	if (crossing(t, 2, kSeeThroughFromZ, from, to)) {
		addBar(out, from, to, n, kBeamHalfWidth);
	}
}

// A box between lo and hi, its faces outwards.
void addBox(std::vector<SceneVertex>& out, Vec3 lo, Vec3 hi, Rgb c) {
	const auto face = [&](Vec3 n, Vec3 a, Vec3 b, Vec3 d, Vec3 e) { addPolygon(out, {a, b, d, e}, n, c); };
	face({1, 0, 0}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
	face({-1, 0, 0}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z});
	face({0, 1, 0}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z});
	face({0, -1, 0}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
	face({0, 0, 1}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
	face({0, 0, -1}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z});
}

// The arena's outline from above, counter-clockwise, pushed out by `by` uu.
std::array<Vec3, 8> outline(float by) {
	const float x = game::Arena::kWallX, y = game::Arena::kWallY, sum = game::Arena::kCornerSum;
	const std::array<Vec3, 8> corners{{{sum - y, -y, 0}, {x, x - sum, 0}, {x, sum - x, 0}, {sum - y, y, 0}, {y - sum, y, 0},
		{-x, sum - x, 0}, {-x, x - sum, 0}, {y - sum, -y, 0}}};
	std::array<Vec3, 8> pushed{};
	for (std::size_t i = 0; i < corners.size(); ++i) {
		const Vec3 before = corners[(i + 7) % 8], at = corners[i], after = corners[(i + 1) % 8];
		const Vec3 up{0, 0, 1};
		const Vec3 n1 = game::normalized(game::cross(at - before, up));
		const Vec3 n2 = game::normalized(game::cross(after - at, up));
		pushed[i] = at + (n1 + n2) * (by / (1.0f + game::dot(n1, n2)));
	}
	return pushed;
}

// Beyond the open walls: tiers of seats round the arena, full of people in their
// team's colours (blue behind the blue half), and a floodlight at each corner.
void stands(std::vector<SceneVertex>& out) {
	constexpr float kInner = 1200.0f, kOuter = 4600.0f; // uu out from the walls
	constexpr float kLow = 600.0f, kHigh = 4000.0f; // uu up
	constexpr int kRows = 12;
	constexpr float kBlock = 384.0f; // uu along a tier
	const std::array<Vec3, 8> inner = outline(kInner), outer = outline(kOuter);
	for (int side = 0; side < 8; ++side) {
		const int next = (side + 1) % 8;
		const int blocks = std::max(1, static_cast<int>(game::length(inner[next] - inner[side]) / kBlock));
		for (int row = 0; row < kRows; ++row) {
			const float t0 = static_cast<float>(row) / kRows, t1 = static_cast<float>(row + 1) / kRows;
			const auto point = [&](int block, float t) {
				const float u = static_cast<float>(block) / static_cast<float>(blocks);
				const Vec3 in = inner[side] + (inner[next] - inner[side]) * u;
				const Vec3 beyond = outer[side] + (outer[next] - outer[side]) * u;
				Vec3 p = in + (beyond - in) * t;
				p.z = kLow + (kHigh - kLow) * t;
				return p;
			};
			for (int block = 0; block < blocks; ++block) {
				const Vec3 a = point(block, t0), b = point(block + 1, t0), c = point(block + 1, t1), d = point(block, t1);
				Vec3 n = game::normalized(game::cross(b - a, d - a));
				Polygon quad{a, b, c, d};
				if (n.z < 0.0f) {
					quad = {a, d, c, b};
					n = n * -1.0f;
				}
				// People: a block's shade from its place, the same every time.
				unsigned hash = (static_cast<unsigned>(side) * 73856093u) ^ (static_cast<unsigned>(row) * 19349663u) ^
								(static_cast<unsigned>(block) * 83492791u);
				hash ^= hash >> 16;
				hash *= 0x7feb352du;
				hash ^= hash >> 15;
				const float shade = static_cast<float>(hash % 256u) / 255.0f;
				const Rgb seats = mix({0.22f, 0.23f, 0.27f}, teamAt((a.y + c.y) * 0.5f), 0.1f + 0.45f * shade);
				addPolygon(out, quad, n, scaled(seats, 0.7f + 0.4f * static_cast<float>((hash >> 8) % 256u) / 255.0f));
			}
		}
	}
	// The floodlights: a mast outside each corner wall, its lamps lit.
	const std::array<Vec3, 8> masts = outline(kOuter + 400.0f);
	for (int corner : {0, 2, 4, 6}) {
		const Vec3 at = (masts[corner] + masts[corner + 1]) * 0.5f;
		addBox(out, {at.x - 90, at.y - 90, 0}, {at.x + 90, at.y + 90, 5200}, {0.30f, 0.31f, 0.34f});
		addBox(out, {at.x - 400, at.y - 400, 5200}, {at.x + 400, at.y + 400, 5500}, {1.6f, 1.55f, 1.3f});
	}
}

} // namespace

PaintedArena paintStandardArena(const game::arena::ArenaGeometry& geometry) {
	PaintedArena painted;
	Polygon below, above, solid, open;
	// A piece within one stripe: solid below kSeeThroughFromZ, nothing above.
	const auto addPiece = [&](const Polygon& piece, Vec3 n) {
		splitAt(piece, 2, kSeeThroughFromZ, solid, open);
		Vec3 centre;
		for (const Vec3& p : piece) {
			centre += p * (1.0f / static_cast<float>(piece.size()));
		}
		if (solid.size() >= 3) {
			addFloodlit(painted.surface, solid, n, surfaceColour(centre, n));
		}
	};
	for (const auto& t : game::arena::surfaceTriangles(geometry)) {
		const Vec3 n = normalOf(t);
		Polygon rest{t.a, t.b, t.c};
		const float low = std::fmin(t.a.y, std::fmin(t.b.y, t.c.y));
		const float high = std::fmax(t.a.y, std::fmax(t.b.y, t.c.y));
		for (float cut = (std::floor(low / kStripeLength) + 1.0f) * kStripeLength; cut < high; cut += kStripeLength) {
			splitAt(rest, 1, cut, below, above);
			if (below.size() >= 3) {
				rest.swap(above);
				addPiece(below, n);
			}
		}
		addPiece(rest, n);
		openFrame(painted.markings, t, n);
	}
	floorMarkings(painted.markings);
	goalMarkings(painted.markings);
	stands(painted.backdrop);
	return painted;
}

void addFlat(std::vector<SceneVertex>& out, const std::vector<Vec3>& polygon, Vec3 n, Colour colour) {
	addPolygon(out, polygon, n, {colour.r, colour.g, colour.b}, colour.a);
}

void addLine(std::vector<SceneVertex>& out, Vec3 from, Vec3 to, Vec3 n, float halfWidth, Colour colour) {
	addStrip(out, straight(from, to, n), n, halfWidth, {colour.r, colour.g, colour.b});
}

void addBlock(std::vector<SceneVertex>& out, Vec3 lo, Vec3 hi, Colour colour) {
	addBox(out, lo, hi, {colour.r, colour.g, colour.b});
}

} // namespace sim::render
