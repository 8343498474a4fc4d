/*
 * Turns the figures' blue-team car spots into starts for either team, tells which team a ball's
 * position scores for, and puts a car at a start with its motion and stored state cleared.
 */
#include "sim/game/arena/Spots.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace sim::game::arena {

namespace {

// Half a turn about the centre for the orange team.
CarStart forTeam(const figures::CarSpot& blue, float z, int team) {
	if (team == 0) {
		return {{blue.x, blue.y, z}, blue.yaw};
	}
	constexpr float kPi = std::numbers::pi_v<float>;
	// Shifting by half a turn towards the other sign keeps the yaw within (-π, π]: a quarter turn
	// becomes -π/2, and 0 becomes π.
	const float yaw = blue.yaw > 0.0f ? blue.yaw - kPi : blue.yaw + kPi;
	return {{-blue.x, -blue.y, z}, yaw};
}

template <std::size_t N>
std::array<CarStart, N> spotsOf(const std::array<figures::CarSpot, N>& blue, float z, int team) {
	std::array<CarStart, N> spots{};
	for (std::size_t i = 0; i < N; ++i) {
		spots[i] = forTeam(blue[i], z, team);
	}
	return spots;
}

} // namespace

std::array<CarStart, figures::kKickoffSpots.size()> kickoffSpots(int team) {
	return spotsOf(figures::kKickoffSpots, figures::kFloorZ, team);
}

std::array<CarStart, figures::kRespawnSpots.size()> respawnSpots(int team) {
	return spotsOf(figures::kRespawnSpots, figures::kRespawnZ, team);
}

std::optional<int> scoringTeam(Vec3 ball, float radius) {
	const bool inMouth = std::fabs(ball.x) < figures::kGoalHalfWidth && ball.z < figures::kGoalHeight;
	// The ball must be within the posts and under the crossbar, with its centre past kGoalScoredY
	// plus its radius; the negated comparison also turns a NaN y away.
	if (!inMouth || !(std::fabs(ball.y) > figures::kGoalScoredY + radius)) {
		return std::nullopt;
	}
	// In the goal at +y, orange's: blue scores.
	return ball.y > 0.0f ? 0 : 1;
}

void putAtStart(CarState& car, Vec3 location, float yaw) {
	car.location = location;
	car.velocity = {};
	car.angularVelocity = {};
	car.pitch = 0.0f;
	car.yaw = yaw;
	car.roll = 0.0f;
	car.shownRotation.pitch = std::numeric_limits<float>::quiet_NaN();
	car.pendingTorque = {};
	car.memory = {};
}

} // namespace sim::game::arena
