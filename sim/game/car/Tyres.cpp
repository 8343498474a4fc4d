#include <cmath>

#include "sim/game/Trig.h"
#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

namespace {

float blend(float a, float b, float share) {
	return a + (b - a) * share;
}

// What the engine and brakes do along the nose, uu/s²; stopping: the car is
// to be brought to rest instead.
struct Drive {
	float acceleration = 0.0f;
	bool stopping = false;
};

Drive driveOf(const CarTick& tick) {
	const float forward = tick.forwardSpeed;
	const float throttle = tick.throttle;
	Drive drive;
	// Never past a stand-still in one tick.
	const auto against = [&](float deceleration) {
		return -std::copysign(std::fmin(deceleration, std::fabs(forward) / tick.dt), forward);
	};
	if (std::fabs(throttle) < figures::kThrottleDeadZone) {
		if (std::fabs(forward) < figures::kStoppingSpeed) {
			drive.stopping = true;
		} else {
			drive.acceleration = against(figures::kCoastingDeceleration);
		}
	} else if (throttle * forward < 0.0f && std::fabs(forward) > figures::kStoppingSpeed) {
		// Against the motion: the brakes, with the engine cut.
		drive.acceleration = against(figures::kBrakingAcceleration);
	} else {
		// Along the motion or from (nearly) rest, either way: the same curve.
		drive.acceleration = throttle * figures::sample(figures::kThrottleAcceleration, std::fabs(forward));
		if (tick.touching < figures::kWheelsForGround) {
			drive.acceleration *= figures::kThrottleFewWheelsFactor;
		}
	}
	return drive;
}

// Seen from above, with the car's up towards the viewer: a positive angle
// turns the nose towards the car's +y side (the left axis).
Vec3 wheelForward(const CarTick& tick, const WheelContact& w, float steerAngle) {
	Vec3 f = tick.axes.forward;
	if (w.front && steerAngle != 0.0f) {
		f = tick.axes.forward * cosOf(steerAngle) + tick.axes.left * sinOf(steerAngle);
	}
	// Along the surface the wheel rolls on.
	return normalized(f - w.normal * dot(f, w.normal));
}

} // namespace

void updateHandbrake(CarTick& tick) {
	float& value = tick.car.memory.handbrake;
	value = tick.car.controls.handbrake ? std::fmin(value + figures::kHandbrakeRise * tick.dt, 1.0f)
										: std::fmax(value - figures::kHandbrakeFall * tick.dt, 0.0f);
}

// Every touching wheel stops its side slip, as far as its grip goes, and
// passes on its share of the engine's and brakes' push along its rolling
// direction. Both act at the height of the centre of mass, so that they turn
// the car about its up axis but never roll it over.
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
	const float share = 1.0f / static_cast<float>(tick.touching);

	Vec3 dv[4];
	Vec3 at[4];
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		const WheelContact& w = tick.wheels[i];
		dv[i] = {};
		if (!w.touching) {
			continue;
		}
		at[i] = w.offset - tick.axes.up * dot(w.offset, tick.axes.up);
		const Vec3 forward = wheelForward(tick, w, steerAngle);
		const Vec3 side = normalized(cross(w.normal, forward));
		const Vec3 pointVelocity = tick.car.velocity + cross(tick.car.angularVelocity, at[i]);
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
		dv[i] = side * (-sideSpeed / responseAlong(tick, at[i], side) * lateral * share);
		const float along =
			drive.stopping ? -rollingSpeed / responseAlong(tick, at[i], forward) : drive.acceleration * tick.dt;
		dv[i] += forward * (along * longitudinal * share);
	}
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		if (tick.wheels[i].touching) {
			push(tick, at[i], dv[i]);
		}
	}
}

} // namespace sim::game::car
