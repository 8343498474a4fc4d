#include <algorithm>
#include <cmath>

#include "sim/game/Trig.h"
#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

namespace {

float blend(float a, float b, float share) {
	return a + (b - a) * share;
}

// What the engine and brakes do along the nose, uu/s²; coasting: no
// throttle, and the wheels hold the car back by its rolling speed instead,
// within this deceleration.
struct Drive {
	float acceleration = 0.0f;
	bool coasting = false;
};

Drive driveOf(const CarTick& tick) {
	const float forward = tick.forwardSpeed;
	const float throttle = tick.throttle;
	Drive drive;
	if (std::fabs(throttle) < figures::kThrottleDeadZone) {
		drive.coasting = true;
		drive.acceleration = std::fabs(forward) < figures::kStoppingSpeed ? figures::kBrakingAcceleration
																		  : figures::kCoastingDeceleration;
	} else if (throttle * forward < 0.0f && std::fabs(forward) > figures::kStoppingSpeed) {
		// Against the motion: the brakes, with the engine cut, never past a
		// stand-still in one tick.
		drive.acceleration =
			-std::copysign(std::fmin(figures::kBrakingAcceleration, std::fabs(forward) / tick.dt), forward);
	} else {
		// Along the motion or from (nearly) rest, either way: the same curve.
		drive.acceleration = throttle * figures::sample(figures::kThrottleAcceleration, std::fabs(forward));
		if (tick.touching < figures::kWheelsForGround) {
			drive.acceleration *= figures::kThrottleFewWheelsFactor;
		}
	}
	return drive;
}

// The wheel's axle, steered with the front wheels, in the surface it rolls
// on; seen from above with the car's up towards the viewer, a positive angle
// turns the nose towards the car's +y side (the left axis).
Vec3 wheelAxle(const CarTick& tick, const WheelContact& w, float steerAngle) {
	Vec3 axle = tick.axes.left;
	if (w.front && steerAngle != 0.0f) {
		axle = tick.axes.left * cosOf(steerAngle) - tick.axes.forward * sinOf(steerAngle);
	}
	return normalized(axle - w.normal * dot(axle, w.normal));
}

} // namespace

void updateHandbrake(CarTick& tick) {
	float& value = tick.car.memory.handbrake;
	value = tick.car.controls.handbrake ? std::fmin(value + figures::kHandbrakeRise * tick.dt, 1.0f)
										: std::fmax(value - figures::kHandbrakeFall * tick.dt, 0.0f);
}

// Every touching wheel takes away part of the slide of its contact point
// along its axle: the engine's own one-body contact impulse, damped, times its
// grip, scaled down as the game scales it, so that each wheel removes about a
// tenth of its own slip a tick. Along its rolling direction it passes on a
// quarter of the engine's or the brakes' push. Both act at the contact point
// moved into the car's plane, so that they turn the car about its up axis but
// never roll it over.
void applyTyres(CarTick& tick) {
	if (tick.touching == 0) {
		return;
	}
	const float handbrake = tick.car.memory.handbrake;
	const float speed = std::fabs(tick.forwardSpeed);
	const float lock = blend(figures::sample(figures::kSteerAngle, speed),
		figures::sample(figures::kHandbrakeSteerAngle, speed), handbrake);
	const float steerAngle = tick.car.controls.steer * lock;
	const Drive drive = driveOf(tick);
	// Left to itself, slow and without throttle, the car holds on only as
	// well as the surface's slope lets it.
	const bool idle = std::fabs(tick.throttle) < figures::kThrottleDeadZone && speed < figures::kStoppingSpeed;
	// Each wheel passes on its own part of the push: a car on fewer wheels
	// gets less, and never all of it at one corner.
	const float share = 1.0f / static_cast<float>(tick.wheels.size());
	// How the friction impulses are scaled before they act.
	const float impulseScale = figures::kCarMass / figures::kTyreImpulseMassDivisor * tick.dt;

	Vec3 dv[4];
	Vec3 at[4];
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		const WheelContact& w = tick.wheels[i];
		dv[i] = {};
		if (!w.touching) {
			continue;
		}
		at[i] = w.offset - tick.axes.up * dot(w.offset, tick.axes.up);
		const Vec3 side = wheelAxle(tick, w, steerAngle);
		const Vec3 forward = normalized(cross(side, w.normal));
		const Vec3 pointVelocity = tick.car.velocity + cross(tick.car.angularVelocity, w.offset);
		const float sideSpeed = dot(pointVelocity, side);
		const float rollingSpeed = dot(pointVelocity, forward);
		const float slip = std::fabs(sideSpeed) < figures::kSlipFreeSideSpeed
			? 0.0f
			: std::fabs(sideSpeed) / (std::fabs(rollingSpeed) + std::fabs(sideSpeed));
		float lateral =
			figures::sample(figures::kLateralGripBySlip, slip) * (1.0f - figures::kHandbrakeLateralLoss * handbrake);
		float longitudinal = blend(1.0f, figures::sample(figures::kHandbrakeLongitudinalGripBySlip, slip), handbrake);
		if (idle) {
			const float surface = figures::sample(figures::kGripByNormalZ, w.normal.z);
			lateral *= surface;
			longitudinal *= surface;
		}
		const float sideImpulse =
			-figures::kTyreContactDamping * sideSpeed / responseAlong(tick, w.offset, side) * lateral;
		// The engine's push passes through whole; rolling without it, the
		// wheel holds the car back by its speed, within the deceleration.
		const float limit = drive.acceleration * share * tick.dt;
		const float along = drive.coasting
			? std::clamp(-rollingSpeed * (figures::kTyreRollingResistance / figures::kCarMass) * impulseScale, -limit,
				limit)
			: drive.acceleration * share * tick.dt;
		dv[i] = side * (sideImpulse * impulseScale) + forward * (along * longitudinal);
	}
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		if (tick.wheels[i].touching) {
			push(tick, at[i], dv[i]);
		}
	}
}

} // namespace sim::game::car
