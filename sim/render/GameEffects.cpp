/*
 * Turns changes between one snapshot and the next into timed effects: a rising score makes a goal,
 * and a car's demolished flag switching on or off makes a demolition or a respawn. Each call ages
 * and drops finished effects, compares, then stores this snapshot's scores and cars and copies the
 * live effects into it.
 */
#include "sim/render/GameEffects.h"

#include <algorithm>

namespace sim::render {

using Effect = GameViewSnapshot::Effect;

std::string carName(const GameViewSnapshot::Car& car) {
	if (car.local) {
		return "your car";
	}
	// Team 0 is blue and any other team orange: team 1 with id 7 gives "orange car 7".
	return std::string(car.team == 0 ? "blue" : "orange") + " car " + std::to_string(car.id);
}

void GameEffects::update(GameViewSnapshot& snapshot, float seconds) {
	for (Effect& effect : effects_) {
		effect.age += seconds;
	}
	// An effect lasting 3 s, aged 2.9 s and given 0.2 s more, is dropped in this same call.
	std::erase_if(effects_, [](const Effect& e) { return e.age >= e.seconds; });
	// The first call has nothing to compare, so it makes no effects.
	if (seen_) {
		for (int team = 0; team < 2; ++team) {
			if (snapshot.score[team] > score_[team]) {
				effects_.push_back({Effect::Kind::Goal, team, {}, 0.0f, kGoalSeconds,
					team == 0 ? "Blue scores" : "Orange scores"});
			}
		}
		for (const auto& car : snapshot.cars) {
			const auto before = cars_.find(car.id);
			if (before == cars_.end()) {
				continue;
			}
			if (car.demolished && !before->second.demolished) {
				// Where it was when last seen: a demolished car is out of the world.
				effects_.push_back({Effect::Kind::Demolition, car.team, before->second.location, 0.0f,
					std::max(kBurstSeconds, kNoticeSeconds), carName(car) + " demolished"});
			} else if (!car.demolished && before->second.demolished) {
				effects_.push_back({Effect::Kind::Respawn, car.team, car.location, 0.0f,
					std::max(kRingSeconds, kNoticeSeconds), carName(car) + " is back"});
			}
		}
	}
	seen_ = true;
	score_ = snapshot.score;
	// Rebuilt each call: a car missing from one snapshot is forgotten and is skipped once as new
	// when it returns.
	std::map<std::uint32_t, CarSeen> cars;
	for (const auto& car : snapshot.cars) {
		const auto before = cars_.find(car.id);
		// A demolished car's location says nothing: keep where it was.
		cars[car.id] = {car.demolished && before != cars_.end() ? before->second.location : car.location, car.demolished};
	}
	cars_ = std::move(cars);
	snapshot.effects = effects_;
}

} // namespace sim::render
