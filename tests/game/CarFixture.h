#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "sim/game/Arena.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game::testing {

// The standard arena with one car resting on the floor near the -x wall,
// nose along +x, so that it has most of the field's length ahead of it; a
// tick is the car's work, then the rest of the tick, as the host runs them.
struct OneCar {
	Arena arena;
	Rules& rules = arena.rules;
	std::uint32_t carId;

	OneCar() : carId(arena.addCar({-3000.0f, 0.0f, 17.0f}).id) {}
	CarState& car() { return *arena.car(carId); }
	void tick(int count = 1) {
		for (int i = 0; i < count; ++i) {
			for (CarState& c : arena.cars()) {
				arena.stepCar(c);
			}
			arena.stepBalls();
		}
	}
	// Ticks until the condition holds; the number of ticks it took, or -1
	// when it did not hold within the limit.
	int ticksUntil(const std::function<bool(const CarState&)>& done, int limit) {
		for (int n = 1; n <= limit; ++n) {
			tick();
			if (done(car())) {
				return n;
			}
		}
		return -1;
	}
	// Settled on its wheels where it stands.
	void settle() { tick(60); }
	// Put somewhere in the air, at rest, level, nose along yaw (rotation units).
	void putInAir(Vec3 at, float yaw = 0.0f) {
		car().location = at;
		car().velocity = {};
		car().angularVelocity = {};
		car().pitch = 0.0f;
		car().yaw = yaw;
		car().roll = 0.0f;
	}
};

inline float forwardOf(const CarState& car) {
	return forwardSpeed(car);
}
inline float speedOf(const CarState& car) {
	return length(car.velocity);
}

} // namespace sim::game::testing
