#include <cmath>

#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

// With no wheel touching, pitch, yaw and roll spin the car about its own
// axes, and each axis's spin dies away (pitch and yaw only as far as their
// input lets go). Not while a dodge turns the car, nor pitch for a while
// after; a righting jump's roll acceleration takes the roll axis meanwhile.
void applyAirControl(CarTick& tick) {
	if (tick.touching > 0) {
		return;
	}
	CarState& car = tick.car;
	CarMemory& m = car.memory;
	const CarAxes& a = tick.axes;
	const float dt = tick.dt;
	const bool flip = m.dodging && (m.dodgeForward != 0.0f || m.dodgeSide != 0.0f);
	if (flip && m.dodgeSeconds < figures::kDodgeTorqueSeconds) {
		return;
	}
	const CarControls& in = car.controls;
	const float pitch = flip ? 0.0f : in.pitch;
	const Vec3 w = car.angularVelocity;
	// Nose up turns about -left, yaw about up (towards +y), roll towards the
	// +y side about -forward.
	const float aboutLeft = dot(w, a.left);
	const float aboutUp = dot(w, a.up);
	const float aboutForward = dot(w, a.forward);
	const float dLeft = -pitch * figures::kAirPitchAcceleration * dt
		- aboutLeft * figures::kAirPitchDamping * (1.0f - std::fabs(pitch)) * dt;
	const float dUp = in.yaw * figures::kAirYawAcceleration * dt
		- aboutUp * figures::kAirYawDamping * (1.0f - std::fabs(in.yaw)) * dt;
	float dForward = -in.roll * figures::kAirRollAcceleration * dt - aboutForward * figures::kAirRollDamping * dt;
	if (m.rightingSeconds > 0.0f) {
		dForward = m.rightingRate * dt;
		m.rightingSeconds -= dt;
	}
	car.angularVelocity += a.left * dLeft + a.up * dUp + a.forward * dForward;
}

// Throttle in the air pushes the car gently along its nose.
void applyAirThrottle(CarTick& tick) {
	if (tick.touching >= figures::kWheelsForGround) {
		return;
	}
	tick.car.velocity += tick.axes.forward * (figures::kAirThrottleAcceleration * tick.car.controls.throttle * tick.dt);
}

} // namespace sim::game::car
