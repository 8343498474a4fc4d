#include "Arena.h"

// Placeholder until the driving model lands: the car keeps its state.
namespace sim::game {
void Arena::stepCar(CarState& car) { car.pendingTorque = {}; }
void Arena::stepBalls() {}
} // namespace sim::game
