#pragma once
#include <cmath>
#include <functional>

#include "sim/game/Arena.h"
#include "sim/game/VecMath.h"

namespace sim::game::testing {

// An arena with one car resting on the floor near the -x wall, nose along +x,
// so that it has most of the field's length to drive before it meets a wall.
struct OneCarArena {
	Arena arena;
	std::uint32_t carId;

	OneCarArena() : carId(arena.addCar({-3000.0f, 0.0f, 17.0f}).id) {}

	CarState& car() { return *arena.car(carId); }
	void tick(int count = 1) {
		for (int i = 0; i < count; ++i) {
			arena.stepCar(car());
			arena.stepBalls();
		}
	}
	// Ticks until the condition holds; the number of ticks it took, or -1
	// when it did not hold within the limit.
	int ticksUntil(const std::function<bool(const CarState&)>& done, int limit) {
		for (int n = 1; n <= limit; ++n) {
			tick();
			if (done(car())) return n;
		}
		return -1;
	}
	void putInAir(float height) {
		car().location.z = height;
		car().onGround = false;
	}
};

inline float speedOf(const CarState& car) { return length(car.velocity); }
inline float yawRadians(const CarState& car) { return car.yaw * 3.14159265358979f / 32768.0f; }

} // namespace sim::game::testing
