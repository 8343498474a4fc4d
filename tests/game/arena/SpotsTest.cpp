/*
 * Checks the spot tables and the goal test in Spots. Kickoff spots each face the centre within
 * 0.12 rad, and orange's are blue's turned a half turn about the centre. Respawn spots are checked
 * by height, goal line and heading. scoringTeam is checked by a table of ball centres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "sim/game/arena/Spots.h"
#include "tests/support/CaseName.h"

using namespace sim::game;
using namespace sim::game::arena;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBallRadius = 91.25f;

// The angle between a car's nose and the way to the centre spot.
float offCentre(const CarStart& s) {
	// atan2 of the negated position is the heading from the spot to the origin, and remainder
	// folds the yaw's difference into [-π, π]. A spot at (0, -4608) gives atan2(4608, 0) = π/2, so
	// a yaw of π/2 is 0 off.
	const float toCentre = std::atan2(-s.location.y, -s.location.x);
	return std::fabs(std::remainder(s.yaw - toCentre, 2 * kPi));
}

TEST(Spots, KickoffSpotsFaceTheBallAndTheTeamsAreEachOthersHalfTurn) {
	const auto blue = kickoffSpots(0), orange = kickoffSpots(1);
	for (std::size_t i = 0; i < blue.size(); ++i) {
		EXPECT_LT(offCentre(blue[i]), 0.12f) << i;
		EXPECT_LT(offCentre(orange[i]), 0.12f) << i;
		EXPECT_LT(blue[i].location.y, -2000.0f) << "blue starts in its own half";
		// Negating both x and y is a half turn about the centre, not a mirror in one axis.
		EXPECT_EQ(orange[i].location.x, -blue[i].location.x);
		EXPECT_EQ(orange[i].location.y, -blue[i].location.y);
		EXPECT_EQ(orange[i].location.z, 0.0f);
		EXPECT_GT(orange[i].yaw, -kPi);
		EXPECT_LE(orange[i].yaw, kPi);
		EXPECT_NEAR(std::fabs(std::remainder(orange[i].yaw - blue[i].yaw, 2 * kPi)), kPi, 1e-6f) << i;
	}
	// The one straight behind the ball.
	EXPECT_EQ(blue[4].location.x, 0.0f);
	EXPECT_EQ(blue[4].location.y, -4608.0f);
	EXPECT_FLOAT_EQ(blue[4].yaw, kPi / 2);
	EXPECT_FLOAT_EQ(orange[4].yaw, -kPi / 2);
}

TEST(Spots, RespawnSpotsStandBesideTheTeamsOwnGoalFacingUpfield) {
	for (const int team : {0, 1}) {
		for (const CarStart& s : respawnSpots(team)) {
			EXPECT_EQ(s.location.z, 36.0f);
			EXPECT_EQ(s.location.y, team == 0 ? -4608.0f : 4608.0f);
			EXPECT_GT(std::fabs(s.location.x), 2000.0f); // clear of the goal mouth
			EXPECT_FLOAT_EQ(s.yaw, team == 0 ? kPi / 2 : -kPi / 2);
		}
	}
}

struct GoalCase {
	const char* name;
	Vec3 ball;
	std::optional<int> scorer;
};

class GoalLine : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalLine, ScoresWhenTheWholeBallIsPastItInsideTheMouth) {
	const GoalCase c = GetParam();
	// A ball past +y scores for team 0 and past -y for team 1; nullopt means no goal.
	EXPECT_EQ(scoringTeam(c.ball, kBallRadius), c.scorer) << c.name;
}

// The ball's centre must pass y = 5124.25 by a whole radius, 5215.5, before it counts; the cases
// sit 0.01 to either side.
constexpr float kScored = 5124.25f + kBallRadius;

INSTANTIATE_TEST_SUITE_P(Cases, GoalLine,
	::testing::Values(GoalCase{"centre spot", {0, 0, 93.15f}, std::nullopt},
		GoalCase{"just past the orange line", {0, kScored + 0.01f, 93.15f}, 0},
		GoalCase{"just short of it", {0, kScored - 0.01f, 93.15f}, std::nullopt},
		GoalCase{"on the goal line itself", {0, 5120.0f, 93.15f}, std::nullopt},
		GoalCase{"just past the blue line", {300, -(kScored + 0.01f), 400}, 1},
		GoalCase{"deep in the net, by a post", {800, 5900, 100}, 0},
		GoalCase{"up under the crossbar", {-500, -5500, 550}, 1},
		GoalCase{"past the line beside the goal", {1500, 5500, 100}, std::nullopt},
		GoalCase{"past the line over the crossbar", {0, -5500, 800}, std::nullopt},
		GoalCase{"not a number", {NAN, 5500, 100}, std::nullopt}),
	test_names::ByName());

} // namespace
