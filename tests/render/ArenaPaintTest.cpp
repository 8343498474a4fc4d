// The arena's paint cuts every triangle where its colour changes. A cut that
// drops a piece, turns one over (culled: a hole) or leaves it across a
// stripe's edge (one colour where there should be two) shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/game/VecMath.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/arena/SurfaceTriangles.h"
#include "sim/render/ArenaPaint.h"

namespace {

using sim::game::Vec3;

Vec3 at(const sim::render::SceneVertex& v) {
	return {v.x, v.y, v.z};
}

double area(Vec3 a, Vec3 b, Vec3 c) {
	return 0.5 * static_cast<double>(sim::game::length(sim::game::cross(b - a, c - a)));
}

// The area of the part of a triangle at or below the height.
double areaBelow(const sim::game::arena::Triangle& t, float height) {
	const Vec3 corners[3] = {t.a, t.b, t.c};
	std::vector<Vec3> kept;
	for (int i = 0; i < 3; ++i) {
		const Vec3 a = corners[i], b = corners[(i + 1) % 3];
		if (a.z <= height) kept.push_back(a);
		if ((a.z <= height) != (b.z <= height)) kept.push_back(a + (b - a) * ((height - a.z) / (b.z - a.z)));
	}
	double sum = 0.0;
	for (std::size_t i = 1; i + 1 < kept.size(); ++i) sum += area(kept[0], kept[i], kept[i + 1]);
	return sum;
}

TEST(ArenaPaintTest, TheCutSurfaceCoversTheArenaFacingAsItDid) {
	const auto geometry = sim::game::arena::standardArena();
	double whole = 0.0;
	for (const auto& t : sim::game::arena::surfaceTriangles(geometry)) {
		whole += areaBelow(t, sim::render::kSeeThroughFromZ);
	}
	const auto painted = sim::render::paintStandardArena(geometry);
	// Nothing of the surface above where the walls open.
	int misplaced = 0;
	for (const auto& v : painted.surface) misplaced += v.z > sim::render::kSeeThroughFromZ + 0.01f;
	EXPECT_EQ(misplaced, 0);
	const std::vector<sim::render::SceneVertex>& all = painted.surface;
	ASSERT_EQ(all.size() % 3, 0u);
	double pieces = 0.0;
	int turned = 0, across = 0;
	for (std::size_t i = 0; i < all.size(); i += 3) {
		const Vec3 a = at(all[i]), b = at(all[i + 1]), c = at(all[i + 2]);
		pieces += area(a, b, c);
		const Vec3 normal{all[i].nx, all[i].ny, all[i].nz};
		if (area(a, b, c) > 1e-3 && sim::game::dot(sim::game::cross(b - a, c - a), normal) <= 0.0f) {
			++turned;
		}
		// Within one 512 uu stripe: the middle of the piece decides its colour.
		const float low = std::fmin(a.y, std::fmin(b.y, c.y)), high = std::fmax(a.y, std::fmax(b.y, c.y));
		const float stripe = std::floor((low + high) * 0.5f / 512.0f);
		if (low < stripe * 512.0f - 0.01f || high > (stripe + 1.0f) * 512.0f + 0.01f) {
			++across;
		}
	}
	EXPECT_NEAR(pieces, whole, whole * 1e-5);
	EXPECT_EQ(turned, 0);
	EXPECT_EQ(across, 0);
}

TEST(ArenaPaintTest, EachHalfIsTintedForItsTeam) {
	const auto painted = sim::render::paintStandardArena(sim::game::arena::standardArena());
	// The side walls between the corners, at mid height: blue-tinted at -y,
	// orange-tinted at +y.
	int right = 0, wrong = 0;
	for (const auto& v : painted.surface) {
		if (std::fabs(v.nx) > 0.99f && std::fabs(v.z - 1000.0f) < 600.0f && std::fabs(v.y) > 100.0f &&
			std::fabs(v.y) < 3000.0f) {
			const bool blueish = v.b > v.r;
			((v.y < 0.0f) == blueish ? right : wrong) += 1;
		}
	}
	EXPECT_GT(right, 0);
	EXPECT_EQ(wrong, 0);
}

TEST(ArenaPaintTest, MarkingsAreWholeInTheMiddleAndFadeAtTheirEdges) {
	const auto painted = sim::render::paintStandardArena(sim::game::arena::standardArena());
	ASSERT_FALSE(painted.markings.empty());
	int solid = 0, faded = 0;
	for (const auto& v : painted.markings) {
		ASSERT_TRUE(v.a == 0.0f || v.a == 1.0f);
		// The halfway line, away from the centre circle: whole within 8.5 uu of
		// y = 0, nothing from 11.5 uu.
		if (v.nz > 0.99f && std::fabs(v.y) < 12.0f && std::fabs(v.x) > 1100.0f) {
			if (std::fabs(std::fabs(v.y) - 8.5f) < 0.01f) {
				solid += v.a == 1.0f;
			} else if (std::fabs(std::fabs(v.y) - 11.5f) < 0.01f) {
				faded += v.a == 0.0f;
			}
		}
	}
	EXPECT_GT(solid, 0);
	EXPECT_GT(faded, 0);
}

} // namespace
