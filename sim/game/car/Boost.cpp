#include <cmath>

#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

// Boost runs while held and the tank holds some, and once started for at
// least its shortest time; on the ground it counts as full throttle.
void decideBoost(CarTick& tick) {
	CarState& car = tick.car;
	CarMemory& m = car.memory;
	const bool wanted = car.controls.boost || (m.boosting && m.boostingSeconds < figures::kBoostMinSeconds);
	const bool boosting = wanted && car.boost > 0.0f;
	if (boosting && !m.boosting) {
		m.boostingSeconds = 0.0f;
	}
	m.boosting = boosting;
	tick.boosting = boosting;
	tick.throttle = boosting && tick.touching >= figures::kWheelsForGround ? 1.0f : car.controls.throttle;
}

void applyBoost(CarTick& tick) {
	if (!tick.boosting) {
		return;
	}
	CarState& car = tick.car;
	const float acceleration =
		tick.touching >= figures::kWheelsForGround ? figures::kBoostGroundAcceleration : figures::kBoostAirAcceleration;
	car.velocity += tick.axes.forward * (acceleration * tick.rules.boostModifier * tick.dt);
	car.boost = std::fmax(car.boost - figures::kBoostUsePerSecond * tick.dt, 0.0f);
	car.memory.boostingSeconds += tick.dt;
}

} // namespace sim::game::car
