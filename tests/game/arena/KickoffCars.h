#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/game/Figures.h"
#include "sim/game/GameState.h"
#include "sim/game/Orientation.h"
#include "sim/game/arena/Spots.h"

// Two cars a team on their kickoff spots, at rest at their resting height,
// ids 1 to 4, blue and orange in turn: a match as it starts.
inline std::vector<sim::game::CarState> twoCarsATeamAtKickoff() {
	using namespace sim::game;
	std::vector<CarState> cars;
	for (int i = 0; i < 4; ++i) {
		const int team = i % 2;
		const arena::CarStart spot = arena::kickoffSpots(team)[static_cast<std::size_t>(i / 2)];
		CarState car;
		car.id = static_cast<std::uint32_t>(i + 1);
		car.team = team;
		car.location = {spot.location.x, spot.location.y, figures::kCarRestHeight};
		car.yaw = spot.yaw * kUnitsPerRadian;
		car.spawnCount = 1;
		cars.push_back(car);
	}
	return cars;
}
