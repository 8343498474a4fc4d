#include <cmath>

#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

namespace {

bool onGround(const CarTick& tick) {
	return tick.touching >= figures::kWheelsForGround;
}

// The car's heading along the floor, and its side (towards +y at yaw 0).
struct Flat {
	Vec3 forward;
	Vec3 side;
};
Flat flatAxes(const CarTick& tick) {
	Vec3 f{tick.axes.forward.x, tick.axes.forward.y, 0.0f};
	if (length(f) < 1e-3f) {
		// Nose straight up or down: the roof tells the heading.
		const float sign = tick.axes.forward.z > 0.0f ? -1.0f : 1.0f;
		f = {tick.axes.up.x * sign, tick.axes.up.y * sign, 0.0f};
	}
	f = normalized(f);
	return {f, {-f.y, f.x, 0.0f}};
}

void startDodge(CarTick& tick) {
	CarState& car = tick.car;
	CarMemory& m = car.memory;
	float forward = -car.controls.pitch;
	float side = car.controls.yaw + car.controls.roll;
	if (std::fabs(forward) < figures::kDodgeDeadZone) {
		forward = 0.0f;
	}
	if (std::fabs(side) < figures::kDodgeDeadZone) {
		side = 0.0f;
	}
	const float size = std::hypot(forward, side);
	m.dodging = true;
	m.dodgeSeconds = 0.0f;
	m.dodgeForward = size > 0.0f ? forward / size : 0.0f;
	m.dodgeSide = size > 0.0f ? side / size : 0.0f;
	if (size == 0.0f) {
		return; // a stall: no push, no torque
	}
	const Flat flat = flatAxes(tick);
	const float forwardSpeed = dot(car.velocity, flat.forward);
	const float speedShare = std::fabs(forwardSpeed) / figures::kCarMaxSpeed;
	const bool backwards = std::fabs(forwardSpeed) < figures::kDodgeSlowForwardSpeed
		? m.dodgeForward < 0.0f
		: (m.dodgeForward < 0.0f) != (forwardSpeed < 0.0f);
	const float forwardPush = backwards
		? figures::kDodgeBackwardSpeed * (1.0f + figures::kDodgeBackwardSpeedScale * speedShare)
		: figures::kDodgeForwardSpeed;
	const float sidePush = figures::kDodgeSideSpeed * (1.0f + figures::kDodgeSideSpeedScale * speedShare);
	car.velocity += flat.forward * (m.dodgeForward * forwardPush) + flat.side * (m.dodgeSide * sidePush);
}

} // namespace

// Back on the ground after a jump (or never having jumped), the jumps are
// there again.
void updateGroundMemory(CarTick& tick) {
	CarMemory& m = tick.car.memory;
	if (!onGround(tick)) {
		if (m.hasJumped) {
			m.leftGround = true;
		}
		return;
	}
	if (m.jumping || (m.hasJumped && !m.leftGround)) {
		return; // still taking off
	}
	m.hasJumped = false;
	m.leftGround = false;
	m.usedSecondJump = false;
	m.dodging = false;
	m.rightingSeconds = 0.0f;
}

// The first jump and its held push; in the air the second press: a double
// jump, a dodge, or on the roof a jump that rights the car.
void applyJumps(CarTick& tick) {
	CarState& car = tick.car;
	CarMemory& m = car.memory;
	const Vec3 up = tick.axes.up;
	if (tick.jumpPressed && onGround(tick) && !m.hasJumped) {
		car.velocity += up * figures::kJumpSpeed;
		m.jumping = true;
		m.hasJumped = true;
		m.leftGround = false;
		m.jumpSeconds = 0.0f;
	} else if (tick.jumpPressed && tick.touching == 0 && m.bodyTouching && m.rightingSeconds <= 0.0f
		&& m.bodyNormal.z > figures::kRightingFloorNormalZ
		&& std::fabs(car.roll * kRadiansPerUnit) > figures::kRightingMinRoll) {
		// On the roof on a floor: away from it, then rolled back onto the
		// wheels, the farther over the longer, the shorter way round.
		car.velocity -= up * figures::kRightingJumpSpeed;
		const Vec3 n = m.bodyNormal;
		const float angle = std::atan2(-dot(n, tick.axes.left), dot(n, up));
		const float roll = std::fabs(car.roll * kRadiansPerUnit);
		m.rightingSeconds = figures::kRightingRollSecondsPerHalfTurn * roll / 3.14159265f;
		m.rightingRate = std::copysign(figures::kRightingRollAcceleration, angle);
	} else if (tick.jumpPressed && !onGround(tick) && !m.jumping && !m.usedSecondJump
		&& (!m.hasJumped || m.sinceJumpEnded < figures::kSecondJumpWindowSeconds)) {
		m.usedSecondJump = true;
		const CarControls& in = car.controls;
		if (std::fabs(in.pitch) + std::fabs(in.yaw) + std::fabs(in.roll) >= figures::kDodgeInputThreshold) {
			startDodge(tick);
		} else {
			car.velocity += up * figures::kDoubleJumpSpeed;
		}
	}

	if (m.jumping) {
		const int ticks = static_cast<int>(std::lround(m.jumpSeconds / tick.dt));
		const bool held = car.controls.jump || ticks < figures::kJumpHoldMinTicks;
		if (held && ticks < static_cast<int>(std::lround(figures::kJumpHoldMaxSeconds / tick.dt))) {
			const bool first = ticks < static_cast<int>(std::lround(figures::kJumpHoldFirstSeconds / tick.dt));
			const float factor = first ? figures::kJumpHoldFirstFactor : 1.0f;
			car.velocity += up * (figures::kJumpHoldAcceleration * factor * tick.dt);
			m.jumpSeconds += tick.dt;
		} else {
			m.jumping = false;
			m.sinceJumpEnded = 0.0f;
		}
	} else if (m.hasJumped) {
		m.sinceJumpEnded += tick.dt;
	}
}

// A dodge under way: its torque for a while, flip cancel, and the vertical
// speed damped as the game does.
void applyDodge(CarTick& tick) {
	CarState& car = tick.car;
	CarMemory& m = car.memory;
	if (!m.dodging) {
		return;
	}
	const float t = m.dodgeSeconds;
	const bool stall = m.dodgeForward == 0.0f && m.dodgeSide == 0.0f;
	if (!stall && t < figures::kDodgeTorqueSeconds) {
		float pitchTorque = figures::kDodgePitchTorque * m.dodgeForward;
		// Pitch held against the flip (nose up for a front flip) holds it back.
		const float pitch = car.controls.pitch;
		if (pitch * m.dodgeForward > 0.0f) {
			pitchTorque *= 1.0f - std::fabs(pitch);
		}
		// A front flip turns the nose down (about +left); a dodge to the +y
		// side rolls that side down (about -forward).
		car.angularVelocity += tick.axes.left * (pitchTorque * tick.dt)
			- tick.axes.forward * (figures::kDodgeRollTorque * m.dodgeSide * tick.dt);
	}
	if (!stall && t < figures::kDodgeDampingFalling
		&& ((t >= figures::kDodgeDampingFrom && t <= figures::kDodgeDampingUntil) || car.velocity.z < 0.0f)) {
		car.velocity.z *= figures::kDodgeVerticalDamping;
	}
	m.dodgeSeconds += tick.dt;
	if (m.dodgeSeconds >= figures::kDodgeTorqueSeconds + figures::kDodgeNoPitchAfter) {
		m.dodging = false;
	}
}

} // namespace sim::game::car
