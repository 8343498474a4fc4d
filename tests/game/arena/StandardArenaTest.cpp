#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "sim/game/arena/StandardArena.h"
#include "tests/game/arena/ArenaRays.h"

using namespace sim::game::arena;
using namespace sim::game::arena::testing;
using sim::game::Vec3;

namespace {

// The published figures, written out here so that the geometry is checked
// against them rather than against itself.
constexpr double kSide = 4096.0, kBack = 5120.0, kCornerSum = 8064.0, kCeiling = 2044.0;
constexpr double kTransition = 256.0, kPost = 892.755, kCrossbar = 642.775, kNet = 6000.0;
constexpr double kBallRadius = 91.25;
// How far a 256 uu arc may lie inside its chords, and the rounding to floats.
constexpr double kFacet = 0.35;

const ArenaGeometry& arena() {
	static const ArenaGeometry geometry = standardArena();
	return geometry;
}
const ArenaRays& rays() {
	static const ArenaRays r(arena());
	return r;
}

bool onPlane(const Plane& p, Vec3 v) {
	return std::fabs(dot(of(p.normal), of(v)) - p.offset) < 1e-2;
}

TEST(StandardArena, EveryEdgeOfTheMeshIsSharedByTwoTrianglesOrLiesOnAPlane) {
	const ArenaGeometry& g = arena();
	ASSERT_GT(g.triangleCount(), 1000u);
	// Each directed edge once; a shared edge runs both ways, so the two
	// triangles face the same side.
	std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
	for (std::size_t t = 0; t < g.indices.size(); t += 3) {
		for (int e = 0; e < 3; ++e) {
			const std::uint32_t a = g.indices[t + e], b = g.indices[t + (e + 1) % 3];
			ASSERT_NE(a, b) << "triangle " << t / 3;
			++directed[{a, b}];
		}
		const D3 a = of(g.vertices[g.indices[t]]), b = of(g.vertices[g.indices[t + 1]]),
				 c = of(g.vertices[g.indices[t + 2]]);
		ASSERT_GT(norm(cross(b - a, c - a)), 1.0) << "triangle " << t / 3 << " has no area";
	}
	int open = 0;
	for (const auto& [edge, uses] : directed) {
		ASSERT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second << " runs the same way in " << uses
						   << " triangles";
		if (directed.count({edge.second, edge.first}) == 1) {
			continue;
		}
		++open;
		const Vec3 a = g.vertices[edge.first], b = g.vertices[edge.second];
		bool closed = false;
		for (const Plane& p : g.planes) {
			closed = closed || (onPlane(p, a) && onPlane(p, b));
		}
		ASSERT_TRUE(closed) << "an open edge off every plane: (" << a.x << ", " << a.y << ", " << a.z << ") - (" << b.x
							<< ", " << b.y << ", " << b.z << ")";
	}
	EXPECT_GT(open, 0); // the mesh does meet the planes
}

TEST(StandardArena, ThePlanesFaceTheFieldAndLeaveTheGoalsOpen) {
	for (const Plane& p : arena().planes) {
		EXPECT_NEAR(norm(of(p.normal)), 1.0, 1e-6);
		// The centre of the field and the back of each goal are in front of
		// every plane, so no plane closes a goal mouth.
		for (const D3 at : {D3{0, 0, 100}, D3{0, kNet - 10, 100}, D3{0, -(kNet - 10), 100}, D3{800, 5990, 600}}) {
			EXPECT_GT(dot(of(p.normal), at) - p.offset, 0.0) << at.x << " " << at.y << " " << at.z;
		}
	}
	// Nothing stands between the centre spot and the back of the nets.
	for (const double y : {kNet, -kNet}) {
		const D3 from{0, 0, 300}, to{0, y - std::copysign(1.0, y), 300};
		EXPECT_EQ(rays().crossings(from, to), 0);
	}
}

// Directions spread evenly over the sphere.
std::vector<D3> directions(int count) {
	std::vector<D3> out;
	const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
	for (int i = 0; i < count; ++i) {
		const double z = 1.0 - (i + 0.5) * 2.0 / count;
		const double r = std::sqrt(1.0 - z * z);
		out.push_back({r * std::cos(golden * i), r * std::sin(golden * i), z});
	}
	return out;
}

TEST(StandardArena, ARayFromInsideMeetsASurfaceFacingItBeforeLeaving) {
	const D3 starts[] = {
		{0, 0, 500}, // the centre
		{3500, 4200, 300}, // by a corner
		{4000, 0, 100}, // over the floor transition
		{0, 0, 2000}, // under the ceiling
		{0, 5600, 300}, // in each goal
		{-700, -5900, 60}, {850, 4950, 620}, // by a post, under the crossbar's height
	};
	const auto dirs = directions(256);
	for (const D3 from : starts) {
		ASSERT_TRUE(rays().inside(from)) << from.x << " " << from.y << " " << from.z;
		for (const D3 dir : dirs) {
			const auto hit = rays().first(from, dir);
			ASSERT_TRUE(hit) << "from " << from.x << " " << from.y << " " << from.z << " along " << dir.x << " "
							 << dir.y << " " << dir.z;
			EXPECT_LT(norm(hit->point), 7000.0);
			EXPECT_LT(dot(hit->normal, dir), 0.0)
				<< "a surface seen from behind at " << hit->point.x << " " << hit->point.y << " " << hit->point.z;
		}
	}
}

struct Part {
	const char* name;
	D3 at; // on the surface
	D3 inward; // into the field there
};

// Each part, where the figures put it.
std::vector<Part> parts() {
	const double s = std::numbers::sqrt2 / 2.0;
	const double lower = kTransition * (1.0 - s); // 45° round a transition
	// The vertical joint between the +x side wall and the +x+y corner wall,
	// rounded with 512 (ours): its middle.
	const D3 nSide{-1, 0, 0}, nCorner{-s, -s, 0};
	const D3 mid = unit(nSide + nCorner);
	const D3 jointCentre = D3{kSide, kCornerSum - kSide, 0} + (nSide + nCorner) * (512.0 / (1.0 + s));
	const D3 joint = jointCentre - mid * 512.0;
	return {
		{"floor", {100, -200, 0}, {0, 0, 1}},
		{"floor inside a goal", {-300, 5500, 0}, {0, 0, 1}},
		{"side wall +x", {kSide, 100, 1000}, {-1, 0, 0}},
		{"side wall -x", {-kSide, -3000, 300}, {1, 0, 0}},
		{"corner wall +x+y", {3520, 4544, 1000}, {-s, -s, 0}},
		{"corner wall -x-y", {-3520, -4544, 400}, {s, s, 0}},
		{"corner wall -x+y", {-3300, 4764, 1500}, {s, -s, 0}},
		{"back wall beside a goal", {2000, kBack, 1000}, {0, -1, 0}},
		{"back wall beside the other goal", {-1500, -kBack, 400}, {0, 1, 0}},
		{"back wall over a goal", {0, kBack, 1200}, {0, -1, 0}},
		{"ceiling", {-500, 700, kCeiling}, {0, 0, -1}},
		{"floor transition at a side wall", {kSide - lower, 500, lower}, {-s, 0, s}},
		{"floor transition at a back wall", {-2200, -(kBack - lower), lower}, {0, s, s}},
		{"floor transition at a corner wall", {3520 - lower * s, 4544 - lower * s, lower}, {-0.5, -0.5, s}},
		{"floor transition at a joint", D3{joint.x, joint.y, lower} + mid * lower, D3{mid.x * s, mid.y * s, s}},
		{"ceiling transition at a side wall", {-(kSide - lower), 0, kCeiling - lower}, {s, 0, -s}},
		{"ceiling transition at a back wall", {1000, kBack - lower, kCeiling - lower}, {0, -s, -s}},
		{"wall at a joint", {joint.x, joint.y, 1000}, mid},
		{"goal net", {100, kNet, 300}, {0, -1, 0}},
		{"goal net of the other goal", {-600, -kNet, 500}, {0, 1, 0}},
		{"goal side wall", {kPost, 5500, 300}, {-1, 0, 0}},
		{"goal side wall of the other goal", {-kPost, -5800, 600}, {1, 0, 0}},
		{"goal roof", {-200, 5400, kCrossbar}, {0, 0, -1}},
		{"post", {kPost, kBack, 400}, {-s, -s, 0}},
		{"post of the other goal", {-kPost, -kBack, 600}, {s, s, 0}},
		{"crossbar", {300, kBack, kCrossbar}, {0, -s, -s}},
		{"crossbar of the other goal", {-100, -kBack, kCrossbar}, {0, s, -s}},
		// Under the floor transition's arc at a post: the transition's flat end.
		{"end of the floor transition at a post", {kPost, 5050, 30}, {-1, 0, 0}},
	};
}

TEST(StandardArena, EachPartIsWhereTheFiguresPutIt) {
	for (const Part& p : parts()) {
		const D3 in = p.at + unit(p.inward) * 2.0, out = p.at - unit(p.inward) * 2.0;
		EXPECT_TRUE(rays().inside(in)) << p.name;
		EXPECT_FALSE(rays().inside(out)) << p.name;
		// The surface itself is there, not only something beyond it.
		EXPECT_LT(rays().clearance(in), 2.0 + kFacet) << p.name;
		const auto hit = rays().first(in, unit(p.inward) * -1.0, 10.0);
		ASSERT_TRUE(hit) << p.name;
		EXPECT_NEAR(hit->distance, 2.0, kFacet) << p.name;
	}
}

// The floor transition's height at distances from the foot of a wall: on a
// circle of 256 whose centre is 256 from the wall and 256 above the floor.
struct Transition {
	const char* name;
	D3 foot; // at the foot of the wall, on the floor
	D3 inward; // horizontal, into the field
};

TEST(StandardArena, TheFloorTransitionIsA256Fillet) {
	const double s = std::numbers::sqrt2 / 2.0;
	const Transition walls[] = {
		{"side wall", {kSide, 0, 0}, {-1, 0, 0}},
		{"side wall, far along", {-kSide, 3500, 0}, {1, 0, 0}},
		{"back wall", {2200, kBack, 0}, {0, -1, 0}},
		{"back wall beside a post", {-1000, -kBack, 0}, {0, 1, 0}},
		{"corner wall", {-3520, 4544, 0}, {s, -s, 0}},
	};
	for (const Transition& w : walls) {
		const D3 centre = w.foot + w.inward * kTransition + D3{0, 0, kTransition};
		for (const double d : {0.5, 4.0, 16.0, 40.0, 64.0, 100.0, 128.0, 160.0, 200.0, 240.0, 255.0}) {
			const D3 above = w.foot + w.inward * d + D3{0, 0, 300};
			const auto hit = rays().first(above, {0, 0, -1});
			ASSERT_TRUE(hit) << w.name << " at " << d;
			EXPECT_FALSE(hit->plane) << w.name << " at " << d;
			EXPECT_GE(hit->point.z, 0.0) << w.name << " at " << d;
			EXPECT_LE(hit->point.z, kTransition) << w.name << " at " << d;
			const D3 fromCentre = hit->point - centre;
			const double r = std::hypot(dot(fromCentre, w.inward), fromCentre.z);
			EXPECT_NEAR(r, kTransition, kFacet) << w.name << " at " << d;
		}
		// It ends on the floor and at the wall, tangent to both.
		const auto floor = rays().first(w.foot + w.inward * (kTransition + 1.0) + D3{0, 0, 300}, {0, 0, -1});
		ASSERT_TRUE(floor);
		EXPECT_NEAR(floor->point.z, 0.0, 1e-3) << w.name;
		const auto wall = rays().first(w.foot + w.inward * 50.0 + D3{0, 0, kTransition + 1.0}, w.inward * -1.0);
		ASSERT_TRUE(wall);
		EXPECT_NEAR(wall->distance, 50.0, 1e-2) << w.name;
	}
}

struct MouthRay {
	const char* name;
	D3 from;
	D3 dir;
	double reach; // where the first surface is along it
};

TEST(StandardArena, TheGoalMouthsAreTheirFiguresWideHighAndDeep) {
	const MouthRay cases[] = {
		// From inside the goal to its walls.
		{"to the right side", {0, 5500, 50}, {1, 0, 0}, kPost},
		{"to the left side, high", {0, 5500, 600}, {-1, 0, 0}, kPost},
		{"to the roof", {100, 5300, 10}, {0, 0, 1}, kCrossbar - 10},
		{"to the net", {-800, 5200, 300}, {0, 1, 0}, kNet - 5200},
		{"the other goal's side", {0, -5500, 300}, {-1, 0, 0}, kPost},
		{"the other goal's roof", {0, -5990, 1}, {0, 0, 1}, kCrossbar - 1},
		// From the field along the goal lines' normal: inside the mouth a ray
		// reaches the net, outside it the back wall.
		{"under the crossbar", {0, 4000, kCrossbar - 1}, {0, 1, 0}, kNet - 4000},
		{"over the crossbar", {0, 4000, kCrossbar + 1}, {0, 1, 0}, kBack - 4000},
		{"inside a post", {kPost - 1, 4000, 300}, {0, 1, 0}, kNet - 4000},
		{"outside a post", {kPost + 1, 4000, 300}, {0, 1, 0}, kBack - 4000},
		{"inside the other post, low", {-(kPost - 1), 4000, 300}, {0, 1, 0}, kNet - 4000},
		{"into the other goal", {kPost - 1, -4000, kCrossbar - 1}, {0, -1, 0}, kNet - 4000},
		{"beside the other goal", {-(kPost + 1), -4000, 400}, {0, -1, 0}, kBack - 4000},
	};
	for (const MouthRay& c : cases) {
		const auto hit = rays().first(c.from, c.dir);
		ASSERT_TRUE(hit) << c.name;
		EXPECT_NEAR(hit->distance, c.reach, 1e-2) << c.name;
	}
	// A ball resting in the goal touches nothing but the floor.
	EXPECT_GT(rays().clearance({0, 5500, kBallRadius + 1}), kBallRadius);
}

TEST(StandardArena, IsTheSameOnEveryCall) {
	const ArenaGeometry again = standardArena();
	ASSERT_EQ(again.vertices.size(), arena().vertices.size());
	ASSERT_EQ(again.indices, arena().indices);
	for (std::size_t i = 0; i < again.vertices.size(); ++i) {
		ASSERT_EQ(again.vertices[i].x, arena().vertices[i].x);
		ASSERT_EQ(again.vertices[i].y, arena().vertices[i].y);
		ASSERT_EQ(again.vertices[i].z, arena().vertices[i].z);
	}
}

} // namespace
