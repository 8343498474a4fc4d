#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "sim/game/Orientation.h"
#include "sim/game/PhysicsWorld.h"
#include "sim/game/VecMath.h"

namespace sim::game::testing {

// The game's physics with one car resting on the floor near the -x wall,
// nose along +x, so that it has most of the field's length ahead of it; each
// tick the car's work, then the step.
struct OneCar {
	PhysicsWorld world;
	std::vector<CarState> cars;
	std::vector<BallState> balls;
	Rules rules;

	OneCar() {
		CarState c;
		c.id = 1;
		c.location = {-3000.0f, 0.0f, 17.0f};
		cars.push_back(c);
	}
	CarState& car() { return cars.front(); }
	void tick(int count = 1) {
		for (int i = 0; i < count; ++i) {
			for (CarState& c : cars) {
				world.prepareCar(c, rules);
			}
			world.step(cars, balls, rules);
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
};

inline float forwardOf(const CarState& car) {
	return dot(car.velocity, carAxes(car).forward);
}
inline float speedOf(const CarState& car) {
	return length(car.velocity);
}

} // namespace sim::game::testing
