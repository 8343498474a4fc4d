#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "sim/game/GameState.h"

namespace sim::game {

// Where each car has been over the last seconds of game time, for the view:
// a point every few ticks, kept in a ring per car.
class CarTrails {
public:
	static constexpr int kTicksPerPoint = 4;
	static constexpr int kSeconds = 3;
	static constexpr int kPoints = kSeconds * 120 / kTicksPerPoint;

	// Called at the end of every tick; takes a point on every kTicksPerPoint-th.
	void record(const std::vector<CarState>& cars, long tick);
	// The car's points, oldest first; empty for a car not seen yet.
	std::vector<Vec3> of(std::uint32_t carId) const;
	void clear() { trails_.clear(); }

private:
	struct Trail {
		std::uint32_t carId = 0;
		std::array<Vec3, kPoints> points{};
		int next = 0;
		int count = 0;
		bool seen = false;
	};
	std::vector<Trail> trails_;
};

} // namespace sim::game
