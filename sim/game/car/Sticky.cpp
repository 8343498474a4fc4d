#include <cmath>

#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

namespace {
bool throttleHeld(const CarTick& tick) {
	return std::fabs(tick.throttle) >= figures::kThrottleDeadZone;
}
} // namespace

// While a wheel touches, the car is pressed into the surface: more on a
// steep one when it drives, so that it climbs walls; on the ceiling less
// than gravity, so that it falls off. A jump's push has it to overcome
// while a wheel still touches.
void applyStickyForce(CarTick& tick) {
	if (tick.touching == 0) {
		return;
	}
	const Vec3 n = tick.surfaceNormal;
	const bool driving = throttleHeld(tick) || std::fabs(tick.forwardSpeed) > figures::kStoppingSpeed;
	const float factor = figures::kStickyBase + (driving ? 1.0f - std::fabs(n.z) : 0.0f);
	tick.car.velocity -= n * (std::fabs(tick.rules.gravity) * factor * tick.dt);
}

// With throttle held and the car only partly on a surface (one to three
// wheels, or the body alone), it is pulled towards the surface and its roof
// turned to the surface's normal.
void applyAutoRoll(CarTick& tick) {
	const CarMemory& memory = tick.car.memory;
	const bool partly = tick.touching > 0 && tick.touching < 4;
	const bool bodyOnly = tick.touching == 0 && memory.bodyTouching;
	if (!throttleHeld(tick) || !(partly || bodyOnly)) {
		return;
	}
	const Vec3 n = partly ? tick.surfaceNormal : memory.bodyNormal;
	tick.car.velocity -= n * (figures::kAutoRollForce * tick.dt);
	Vec3 axis = cross(tick.axes.up, n);
	if (length(axis) < 0.1f && dot(tick.axes.up, n) < 0.0f) {
		// On the roof the two are opposite: roll over the nose (ours).
		axis = tick.axes.forward;
	}
	tick.car.angularVelocity += axis * (figures::kAutoRollTorque * tick.dt);
}

} // namespace sim::game::car
