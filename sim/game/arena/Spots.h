#pragma once
#include <array>
#include <optional>

#include "sim/game/GameState.h"
#include "sim/game/arena/ArenaFigures.h"

// Where cars start on the standard arena, and when a goal is scored.
namespace sim::game::arena {

struct CarStart {
	Vec3 location; // uu; on the floor (z 0) for a kickoff: the car goes at its own resting height
	float yaw = 0.0f; // rad, in (-π, π]
};

// Team 0 (blue) defends the goal at -y, team 1 (orange) the one at +y; a
// team's spots are the other's turned half a turn about the centre.
std::array<CarStart, figures::kKickoffSpots.size()> kickoffSpots(int team);
std::array<CarStart, figures::kRespawnSpots.size()> respawnSpots(int team);

// The car put at a start at rest: at location, facing along yaw (rotation
// units), level, nothing left of how it moved before. Its angles are new,
// so its body takes them up on the next tick; whether it touches the ground
// is the caller's to say.
void putAtStart(CarState& car, Vec3 location, float yaw);

// The team that scores with the ball's centre at `ball`: the whole ball past
// a goal line (its centre beyond it by more than its radius), inside that
// goal's mouth. None while it is not.
std::optional<int> scoringTeam(Vec3 ball, float radius);

} // namespace sim::game::arena
