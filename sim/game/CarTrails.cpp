/*
 * Keeps a fixed-size ring of recent locations per car, filled by record and read back oldest first
 * by of; trails are matched to cars by id and dropped when their car stops appearing.
 */
#include "sim/game/CarTrails.h"

#include <algorithm>

namespace sim::game {

void CarTrails::record(const std::vector<CarState>& cars, long tick) {
	if (tick % kTicksPerPoint != 0) {
		return;
	}
	// Reset so the loop below can tell which trails got a car this round.
	for (Trail& trail : trails_) {
		trail.seen = false;
	}
	for (const CarState& car : cars) {
		auto it = std::find_if(trails_.begin(), trails_.end(), [&](const Trail& t) { return t.carId == car.id; });
		if (it == trails_.end()) {
			trails_.emplace_back();
			it = trails_.end() - 1;
			it->carId = car.id;
		}
		it->seen = true;
		it->points[static_cast<std::size_t>(it->next)] = car.location;
		it->next = (it->next + 1) % kPoints;
		// Once count reaches kPoints, each new point overwrites the oldest.
		it->count = std::min(it->count + 1, kPoints);
	}
	// Cars that left the field take their trails with them.
	if (trails_.size() > cars.size()) {
		std::erase_if(trails_, [](const Trail& t) { return !t.seen; });
	}
}

std::vector<Vec3> CarTrails::of(std::uint32_t carId) const {
	std::vector<Vec3> points;
	for (const Trail& trail : trails_) {
		if (trail.carId != carId) {
			continue;
		}
		points.reserve(static_cast<std::size_t>(trail.count));
		// Example with kPoints 90: count 90 and next 5 give first 5; count 3 and next 3 give first
		// 0.
		const int first = (trail.next - trail.count + kPoints) % kPoints;
		for (int i = 0; i < trail.count; ++i) {
			points.push_back(trail.points[static_cast<std::size_t>((first + i) % kPoints)]);
		}
	}
	return points;
}

} // namespace sim::game
