#include "sim/render/ArenaPaint.h"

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

constexpr Rgb kWallGrey{0.42f, 0.45f, 0.52f};
constexpr Rgb kCeiling{0.20f, 0.22f, 0.27f};
constexpr Rgb kNetWhite{0.95f, 0.95f, 0.95f};
constexpr Rgb kLineWhite{0.93f, 0.93f, 0.93f};

// The colour of a piece of surface that lies within one stripe and one half.
Rgb surfaceColour(Vec3 p, Vec3 n) {
	const Rgb team = teamAt(p.y);
	const float ay = std::fabs(p.y);
	if (ay > game::Arena::kWallY + 2.0f) {
		return ay > game::Arena::kWallY + game::Arena::kGoalDepth - 2.0f ? kNetWhite : scaled(team, 0.8f);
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
	if (n.z < -0.95f) {
		return kCeiling;
	}
	return mix(kWallGrey, team, 0.15f);
}

// Both sides of the plane y = cut, each still convex.
void splitAtY(const Polygon& polygon, float cut, Polygon& below, Polygon& above) {
	below.clear();
	above.clear();
	for (std::size_t i = 0; i < polygon.size(); ++i) {
		const Vec3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
		(a.y < cut ? below : above).push_back(a);
		if ((a.y < cut) != (b.y < cut)) {
			const Vec3 crossing = a + (b - a) * ((cut - a.y) / (b.y - a.y));
			below.push_back(crossing);
			above.push_back(crossing);
		}
	}
}

void addPolygon(std::vector<SceneVertex>& out, const Polygon& polygon, Vec3 n, Rgb c) {
	for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
		for (const Vec3& p : {polygon[0], polygon[i], polygon[i + 1]}) {
			out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, 1.0f});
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

} // namespace

PaintedArena paintStandardArena(const game::arena::ArenaGeometry& geometry) {
	PaintedArena painted;
	Polygon below, above;
	for (const auto& t : game::arena::surfaceTriangles(geometry)) {
		const Vec3 n = normalOf(t);
		Polygon rest{t.a, t.b, t.c};
		const float low = std::fmin(t.a.y, std::fmin(t.b.y, t.c.y));
		const float high = std::fmax(t.a.y, std::fmax(t.b.y, t.c.y));
		for (float cut = (std::floor(low / kStripeLength) + 1.0f) * kStripeLength; cut < high; cut += kStripeLength) {
			splitAtY(rest, cut, below, above);
			if (below.size() >= 3) {
				rest.swap(above);
				Vec3 centre;
				for (const Vec3& p : below) {
					centre += p * (1.0f / static_cast<float>(below.size()));
				}
				addPolygon(painted.surface, below, n, surfaceColour(centre, n));
			}
		}
		Vec3 centre;
		for (const Vec3& p : rest) {
			centre += p * (1.0f / static_cast<float>(rest.size()));
		}
		addPolygon(painted.surface, rest, n, surfaceColour(centre, n));
	}
	floorMarkings(painted.markings);
	goalMarkings(painted.markings);
	return painted;
}

std::vector<SceneVertex> paintPlain(const game::arena::ArenaGeometry& geometry, Colour colour) {
	std::vector<SceneVertex> out;
	for (const auto& t : game::arena::surfaceTriangles(geometry)) {
		addPolygon(out, {t.a, t.b, t.c}, normalOf(t), {colour.r, colour.g, colour.b});
	}
	return out;
}

} // namespace sim::render
