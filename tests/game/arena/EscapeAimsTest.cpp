/*
 * Checks every escape aim against the standard arena's ray queries. Each start must lie inside
 * with more than kRoom of clearance, and each direction must be a unit vector. Each aim must lie
 * on a surface, and it must be the first surface a ray from the start meets, seen from its front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/game/arena/StandardArena.h"
#include "tests/game/arena/ArenaRays.h"
#include "tests/game/arena/EscapeAims.h"

using namespace sim::game::arena;
using namespace sim::game::arena::testing;

namespace {

// More than a ball (91.25) or a car's hitbox (half its diagonal, 75) needs.
constexpr double kRoom = 150.0;

TEST(EscapeAims, EachStartsClearInsideAndMeetsNothingBeforeItsAimOnTheSurface) {
	const ArenaGeometry geometry = standardArena();
	const ArenaRays rays(geometry);
	const auto aims = escapeAims();
	ASSERT_FALSE(aims.empty());
	for (const EscapeAim& a : aims) {
		const D3 start = of(a.start), dir = of(a.direction), aim = of(a.aim);
		EXPECT_NEAR(norm(dir), 1.0, 1e-6) << a.target;
		EXPECT_TRUE(rays.inside(start)) << a.target;
		EXPECT_GT(rays.clearance(start), kRoom) << a.target;
		EXPECT_LT(rays.clearance(aim), 0.05) << a.target << ": the aim is on no surface";
		const auto hit = rays.first(start, dir);
		ASSERT_TRUE(hit) << a.target;
		EXPECT_NEAR(norm(hit->point - aim), 0.0, 0.05)
			<< a.target << ": met first at " << hit->point.x << " " << hit->point.y << " " << hit->point.z;
		// A negative dot product means the hit surface's normal points back along the ray, so the
		// ray meets its front side.
		EXPECT_LT(dot(hit->normal, dir), 0.0) << a.target;
	}
}

} // namespace
