#include "sim/game/arena/StandardArena.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "sim/game/arena/ArenaFigures.h"

// The walls are one profile (floor transition, wall, ceiling transition) swept
// along the field's outline seen from above: the octagon of side, back and
// corner walls with its vertical joints rounded. Where a wall is flat and
// whole, a plane stands for it and the sweep leaves it out; the back walls are
// swept whole but for the goal mouths, behind which each goal is a box.
// Worked in double precision; the vertices are rounded to floats once, and
// vertices that round alike are one.
namespace sim::game::arena {
namespace {

namespace f = figures;

struct Point {
	double x = 0.0;
	double y = 0.0;
	double z = 0.0;
};
Point operator-(Point a, Point b) {
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point cross(Point a, Point b) {
	return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Point a, Point b) {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

int piecesOf(double length) {
	return std::max(1, static_cast<int>(std::ceil(length / f::kLongestPiece - 1e-9)));
}

// A point of the outline (the foot of the walls) and the horizontal direction
// into the field there.
struct Station {
	double x = 0.0;
	double y = 0.0;
	double nx = 0.0;
	double ny = 0.0;
};

// What lies between a station and the next.
enum class Run {
	Joint, // a rounded joint: its wall is curved, so in the mesh
	Wall, // a straight side or corner wall: a plane stands for its wall
	BackWall, // a straight part of a back wall beside a goal: all in the mesh
	Mouth, // a goal mouth: no floor transition, wall only above the crossbar
};

struct Outline {
	std::vector<Station> stations; // counter-clockwise seen from above; the last one runs to the first
	std::vector<Run> runs; // runs[i]: from station i to the next
	std::array<std::vector<std::size_t>, 2> mouths; // each goal's mouth stations, post to post
};

void addRun(Outline& outline, Station from, Station to, Run run) {
	const int pieces = piecesOf(std::hypot(to.x - from.x, to.y - from.y));
	for (int i = 0; i < pieces; ++i) {
		const double t = static_cast<double>(i) / pieces;
		outline.stations.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.nx, from.ny});
		outline.runs.push_back(run);
	}
}

Outline fieldOutline() {
	const double sideX = f::kSideWallX, backY = f::kBackWallY, sum = f::kCornerWallSum;
	// The octagon's corners, counter-clockwise from the +x side wall's far end.
	const std::array<std::array<double, 2>, 8> corner{
		{{sideX, -(sum - sideX)}, {sideX, sum - sideX}, {sum - backY, backY}, {-(sum - backY), backY},
			{-sideX, sum - sideX}, {-sideX, -(sum - sideX)}, {-(sum - backY), -backY}, {sum - backY, -backY}}};
	// Edge k runs from corner k to corner k + 1; its normal points into the field.
	std::array<std::array<double, 2>, 8> normal{};
	for (std::size_t k = 0; k < 8; ++k) {
		const auto& a = corner[k];
		const auto& b = corner[(k + 1) % 8];
		const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
		normal[k] = {-(b[1] - a[1]) / len, (b[0] - a[0]) / len};
	}
	// Joint k rounds corner k, from edge k - 1 to edge k: the centre of its arc,
	// and where the arc meets each of the two walls.
	const double radius = f::kWallJointRadius;
	std::array<Station, 8> arcStart{}, arcEnd{};
	std::array<std::array<double, 2>, 8> centre{};
	for (std::size_t k = 0; k < 8; ++k) {
		const auto& nIn = normal[(k + 7) % 8];
		const auto& nOut = normal[k];
		const double cosTurn = nIn[0] * nOut[0] + nIn[1] * nOut[1];
		centre[k] = {corner[k][0] + radius * (nIn[0] + nOut[0]) / (1.0 + cosTurn),
			corner[k][1] + radius * (nIn[1] + nOut[1]) / (1.0 + cosTurn)};
		arcStart[k] = {centre[k][0] - radius * nIn[0], centre[k][1] - radius * nIn[1], nIn[0], nIn[1]};
		arcEnd[k] = {centre[k][0] - radius * nOut[0], centre[k][1] - radius * nOut[1], nOut[0], nOut[1]};
	}

	Outline outline;
	for (std::size_t k = 0; k < 8; ++k) {
		// The joint: the outward radius turns from one wall's normal to the next's.
		const auto& nIn = normal[(k + 7) % 8];
		const auto& nOut = normal[k];
		const double from = std::atan2(-nIn[1], -nIn[0]);
		const double turn = std::atan2(nIn[0] * nOut[1] - nIn[1] * nOut[0], nIn[0] * nOut[0] + nIn[1] * nOut[1]);
		outline.stations.push_back(arcStart[k]);
		outline.runs.push_back(Run::Joint);
		for (int s = 1; s < f::kJointSteps; ++s) {
			const double angle = from + turn * s / f::kJointSteps;
			const double c = std::cos(angle), sn = std::sin(angle);
			outline.stations.push_back({centre[k][0] + radius * c, centre[k][1] + radius * sn, -c, -sn});
			outline.runs.push_back(Run::Joint);
		}
		// The straight wall up to the next joint; a back wall has its goal's
		// mouth between the posts.
		const Station start = arcEnd[k];
		const Station end = arcStart[(k + 1) % 8];
		if (nOut[0] == 0.0) {
			const double y = start.y;
			const double side = start.x > end.x ? 1.0 : -1.0; // the post met first
			const Station firstPost{side * f::kGoalHalfWidth, y, nOut[0], nOut[1]};
			const Station lastPost{-side * f::kGoalHalfWidth, y, nOut[0], nOut[1]};
			addRun(outline, start, firstPost, Run::BackWall);
			auto& mouth = outline.mouths[y > 0.0 ? 1 : 0];
			const std::size_t first = outline.stations.size();
			addRun(outline, firstPost, lastPost, Run::Mouth);
			for (std::size_t i = first; i <= outline.stations.size(); ++i) {
				mouth.push_back(i);
			}
			addRun(outline, lastPost, end, Run::BackWall);
		} else {
			addRun(outline, start, end, Run::Wall);
		}
	}
	return outline;
}

// The walls' cross-section: distance into the field from the foot of the
// wall, and height.
enum class Band { FloorTransition, Wall, CeilingTransition };
struct Profile {
	std::vector<double> distance;
	std::vector<double> height;
	std::vector<Band> bands; // bands[j]: from point j to point j + 1
	std::size_t wallFoot = 0; // the point where the floor transition meets the wall
	std::size_t crossbar = 0; // the wall's point at the crossbar's height
};

Profile wallProfile() {
	Profile p;
	const double floorR = f::kFloorTransitionRadius, ceilingR = f::kCeilingTransitionRadius;
	const double quarter = std::numbers::pi / 2.0;
	for (int i = 0; i <= f::kTransitionSteps; ++i) {
		const double a = quarter * i / f::kTransitionSteps;
		const bool last = i == f::kTransitionSteps;
		p.distance.push_back(last ? 0.0 : floorR * (1.0 - std::sin(a)));
		p.height.push_back(i == 0 ? 0.0 : last ? floorR : floorR * (1.0 - std::cos(a)));
		if (!last) {
			p.bands.push_back(Band::FloorTransition);
		}
	}
	p.wallFoot = p.height.size() - 1;
	const std::array<double, 3> wallBreaks{floorR, f::kGoalHeight, f::kCeilingZ - ceilingR};
	for (std::size_t b = 0; b + 1 < wallBreaks.size(); ++b) {
		const int pieces = piecesOf(wallBreaks[b + 1] - wallBreaks[b]);
		for (int i = 1; i <= pieces; ++i) {
			p.distance.push_back(0.0);
			p.height.push_back(
				i == pieces ? wallBreaks[b + 1] : wallBreaks[b] + (wallBreaks[b + 1] - wallBreaks[b]) * i / pieces);
			p.bands.push_back(Band::Wall);
		}
		if (b == 0) {
			p.crossbar = p.height.size() - 1;
		}
	}
	const double ceilingFoot = f::kCeilingZ - ceilingR;
	for (int i = 1; i <= f::kTransitionSteps; ++i) {
		const double a = quarter * i / f::kTransitionSteps;
		const bool last = i == f::kTransitionSteps;
		p.distance.push_back(last ? ceilingR : ceilingR * (1.0 - std::cos(a)));
		p.height.push_back(last ? static_cast<double>(f::kCeilingZ) : ceilingFoot + ceilingR * std::sin(a));
		p.bands.push_back(Band::CeilingTransition);
	}
	return p;
}

class MeshBuilder {
public:
	explicit MeshBuilder(ArenaGeometry& geometry) : geometry_(geometry) {}

	// A triangle whose normal points along `towards`, whatever the order given.
	void triangle(Point a, Point b, Point c, Point towards) {
		if (dot(cross(b - a, c - a), towards) < 0.0) {
			std::swap(b, c);
		}
		geometry_.indices.push_back(vertex(a));
		geometry_.indices.push_back(vertex(b));
		geometry_.indices.push_back(vertex(c));
	}
	// A quad a, b, c, d (in order round it) as two triangles.
	void quad(Point a, Point b, Point c, Point d, Point towards) {
		triangle(a, b, c, towards);
		triangle(a, c, d, towards);
	}

private:
	std::uint32_t vertex(Point p) {
		// + 0.0f: -0 and 0 are one vertex.
		const std::array<float, 3> key{static_cast<float>(p.x) + 0.0f, static_cast<float>(p.y) + 0.0f,
			static_cast<float>(p.z) + 0.0f};
		const auto [at, added] = index_.try_emplace(key, static_cast<std::uint32_t>(geometry_.vertices.size()));
		if (added) {
			geometry_.vertices.push_back({key[0], key[1], key[2]});
		}
		return at->second;
	}

	ArenaGeometry& geometry_;
	std::map<std::array<float, 3>, std::uint32_t> index_;
};

// Seen from the field, a sweep quad's corners run along the outline and then
// up the profile, clockwise: the normal of (a, c, b) points into the field.
void sweep(MeshBuilder& mesh, const Outline& outline, const Profile& profile) {
	const std::size_t count = outline.stations.size();
	const auto at = [&](std::size_t i, std::size_t j) {
		const Station& s = outline.stations[i % count];
		return Point{s.x + profile.distance[j] * s.nx, s.y + profile.distance[j] * s.ny, profile.height[j]};
	};
	for (std::size_t i = 0; i < count; ++i) {
		const Run run = outline.runs[i];
		for (std::size_t j = 0; j < profile.bands.size(); ++j) {
			const Band band = profile.bands[j];
			if (band == Band::FloorTransition && run == Run::Mouth) {
				continue;
			}
			if (band == Band::Wall && (run == Run::Wall || (run == Run::Mouth && j < profile.crossbar))) {
				continue;
			}
			const Point a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
			const Point inward = cross(c - a, b - a);
			mesh.quad(a, b, c, d, inward);
		}
	}
}

// A goal behind the mouth of one back wall: side walls, roof and net, on the
// floor's plane, and at each post the flat end of the floor transition.
void goal(MeshBuilder& mesh, const Outline& outline, const Profile& profile, const std::vector<std::size_t>& mouth) {
	const std::size_t count = outline.stations.size();
	std::vector<double> across;
	for (std::size_t i : mouth) {
		across.push_back(outline.stations[i % count].x);
	}
	const double lineY = outline.stations[mouth.front()].y;
	const double side = lineY > 0.0 ? 1.0 : -1.0;
	std::vector<double> deep;
	const double lineDepth = f::kBackWallY, netDepth = f::kGoalBackY;
	const int depthPieces = piecesOf(netDepth - lineDepth);
	for (int q = 0; q <= depthPieces; ++q) {
		deep.push_back(q == 0 ? lineY : side * (lineDepth + (netDepth - lineDepth) * q / depthPieces));
	}
	std::vector<double> up{0.0};
	for (std::size_t j = profile.wallFoot; j <= profile.crossbar; ++j) {
		up.push_back(profile.height[j]);
	}
	const double roofZ = profile.height[profile.crossbar];
	const double netY = deep.back();

	for (std::size_t m = 0; m + 1 < across.size(); ++m) {
		for (std::size_t q = 0; q + 1 < deep.size(); ++q) {
			mesh.quad({across[m], deep[q], roofZ}, {across[m + 1], deep[q], roofZ}, {across[m + 1], deep[q + 1], roofZ},
				{across[m], deep[q + 1], roofZ}, {0.0, 0.0, -1.0});
		}
		for (std::size_t h = 0; h + 1 < up.size(); ++h) {
			mesh.quad({across[m], netY, up[h]}, {across[m + 1], netY, up[h]}, {across[m + 1], netY, up[h + 1]},
				{across[m], netY, up[h + 1]}, {0.0, -side, 0.0});
		}
	}
	for (std::size_t post : {mouth.front(), mouth.back()}) {
		const Station& s = outline.stations[post % count];
		const Point inward{s.x > 0.0 ? -1.0 : 1.0, 0.0, 0.0};
		for (std::size_t q = 0; q + 1 < deep.size(); ++q) {
			for (std::size_t h = 0; h + 1 < up.size(); ++h) {
				mesh.quad({s.x, deep[q], up[h]}, {s.x, deep[q + 1], up[h]}, {s.x, deep[q + 1], up[h + 1]},
					{s.x, deep[q], up[h + 1]}, inward);
			}
		}
		// The floor transition's end, a fan from the foot of the post.
		const Point foot{s.x, s.y, 0.0};
		for (std::size_t j = 0; j < profile.wallFoot; ++j) {
			const Point a{s.x + profile.distance[j] * s.nx, s.y + profile.distance[j] * s.ny, profile.height[j]};
			const Point b{s.x + profile.distance[j + 1] * s.nx, s.y + profile.distance[j + 1] * s.ny,
				profile.height[j + 1]};
			mesh.triangle(foot, a, b, inward);
		}
	}
}

std::vector<Plane> flatParts() {
	const float diagonal = static_cast<float>(std::numbers::sqrt2 / 2.0);
	const float cornerOffset = static_cast<float>(-f::kCornerWallSum * std::numbers::sqrt2 / 2.0);
	return {
		{{0.0f, 0.0f, 1.0f}, f::kFloorZ},
		{{0.0f, 0.0f, -1.0f}, -f::kCeilingZ},
		{{-1.0f, 0.0f, 0.0f}, -f::kSideWallX},
		{{1.0f, 0.0f, 0.0f}, -f::kSideWallX},
		{{-diagonal, -diagonal, 0.0f}, cornerOffset},
		{{diagonal, -diagonal, 0.0f}, cornerOffset},
		{{diagonal, diagonal, 0.0f}, cornerOffset},
		{{-diagonal, diagonal, 0.0f}, cornerOffset},
	};
}

} // namespace

ArenaGeometry standardArena() {
	ArenaGeometry geometry;
	MeshBuilder mesh(geometry);
	const Outline outline = fieldOutline();
	const Profile profile = wallProfile();
	sweep(mesh, outline, profile);
	for (const auto& mouth : outline.mouths) {
		goal(mesh, outline, profile, mouth);
	}
	geometry.planes = flatParts();
	return geometry;
}

} // namespace sim::game::arena
