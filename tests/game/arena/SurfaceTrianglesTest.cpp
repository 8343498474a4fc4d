#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "sim/game/arena/StandardArena.h"
#include "sim/game/arena/SurfaceTriangles.h"
#include "tests/game/arena/ArenaRays.h"

using namespace sim::game::arena;
using namespace sim::game::arena::testing;

namespace {

struct TriangleHit {
	double distance;
	D3 normal;
};

// The nearest triangle along the ray, either side of it.
std::optional<TriangleHit> firstTriangle(const std::vector<Triangle>& triangles, D3 from, D3 dir) {
	std::optional<TriangleHit> best;
	for (const Triangle& t : triangles) {
		const D3 a = of(t.a), e1 = of(t.b) - a, e2 = of(t.c) - a;
		const D3 p = cross(dir, e2);
		const double det = dot(e1, p);
		if (std::fabs(det) < 1e-12) {
			continue;
		}
		const D3 s = from - a;
		const double u = dot(s, p) / det;
		const D3 q = cross(s, e1);
		const double v = dot(dir, q) / det;
		const double distance = dot(e2, q) / det;
		const double edge = -1e-6;
		if (u < edge || v < edge || u + v > 1 - edge || distance <= 1e-6) {
			continue;
		}
		if (!best || distance < best->distance) {
			best = TriangleHit{distance, unit(cross(e1, e2))};
		}
	}
	return best;
}

// Seen from anywhere inside, in every direction, the triangles show the
// surface the geometry has there (its planes unbounded), facing the viewer:
// no hole, and no plane's piece turned away so that culling would drop it.
TEST(SurfaceTriangles, FromInsideTheFieldEveryDirectionMeetsTheSurfaceFacingTheViewer) {
	const ArenaGeometry geometry = standardArena();
	const std::vector<Triangle> triangles = surfaceTriangles(geometry);
	const ArenaRays rays(geometry);
	ASSERT_GT(triangles.size(), geometry.triangleCount());
	const D3 places[] = {{0, 0, 17}, {3500, -4300, 1500}, {0, 5600, 300}, {-3900, 0, 100}, {100, -100, 2000}};
	int rayCount = 0;
	for (const D3& from : places) {
		for (int i = 0; i < 48; ++i) {
			// Spread over the sphere (a spiral), none along an axis.
			const double z = 1.0 - (i + 0.5) / 24.0;
			const double r = std::sqrt(1.0 - z * z), angle = i * 2.399963;
			const D3 dir{r * std::cos(angle), r * std::sin(angle), z};
			const std::optional<Hit> want = rays.first(from, dir);
			ASSERT_TRUE(want.has_value());
			const std::optional<TriangleHit> got = firstTriangle(triangles, from, dir);
			ASSERT_TRUE(got.has_value()) << "a hole seen from " << from.x << ' ' << from.y << ' ' << from.z;
			EXPECT_NEAR(got->distance, want->distance, 0.5) << "from " << from.x << ' ' << from.y << ' ' << from.z;
			EXPECT_LT(dot(got->normal, dir), 0.0) << "a triangle turned away from the field";
			++rayCount;
		}
	}
	EXPECT_EQ(rayCount, 5 * 48);
}

TEST(SurfaceTriangles, AGeometryWithoutVerticesGivesNoTriangles) {
	ArenaGeometry empty;
	empty.planes.push_back({{0, 0, 1}, 0});
	EXPECT_TRUE(surfaceTriangles(empty).empty());
}

} // namespace
