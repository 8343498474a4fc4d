#pragma once
#include "tests/game/CarFixture.h"

namespace sim::game::testing {

// The highest the car's origin gets over where it started, and when (s).
struct Peak {
	float rise = 0.0f;
	float seconds = 0.0f;
};

// Jump from rest, holding the button holdTicks ticks; on tick secondPress
// (counted from the first press, 0 for none) press it again for one tick.
inline Peak jumpPeak(int holdTicks, int secondPress = 0) {
	OneCar game;
	game.settle();
	const float start = game.car().location.z;
	Peak peak;
	for (int t = 1; t <= 3 * 120; ++t) {
		game.car().controls.jump = t <= holdTicks || t == secondPress;
		game.tick();
		const float rise = game.car().location.z - start;
		if (rise > peak.rise) {
			peak = {rise, static_cast<float>(t) * (1.0f / 120.0f)};
		}
	}
	return peak;
}

} // namespace sim::game::testing
