/*
 * Applies the game's rules for a car after the engine step: an extra push for a touched ball,
 * bumps and demolitions between cars, the timers those depend on, supersonic state with a margin,
 * and caps on speed and spin. giveBallTouch and bump take their directions and speeds from states
 * saved before the step, but they add to the velocities the step produced. advanceTimers is what
 * lets a ball touch happen again once ticksSinceBallTouch climbs back to kBallTouchEveryTicks. It
 * also frees a bump slot after kBumpRepeatSeconds.
 */
#include "sim/game/car/AfterStep.h"

#include <cmath>

#include "sim/game/Figures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

void giveBallTouch(CarState& car, const CarState& carBefore, BallState& ball, const BallState& ballBefore) {
	// Below the threshold means the car touched the ball too recently.
	if (car.memory.ticksSinceBallTouch < figures::kBallTouchEveryTicks) {
		return;
	}
	car.memory.ticksSinceBallTouch = 0;
	const float relative =
		std::fmin(length(ballBefore.velocity - carBefore.velocity), figures::kBallTouchMaxRelativeSpeed);
	const Vec3 nose = axesOf(carBefore.orientation).forward;
	Vec3 d = ballBefore.location - carBefore.location;
	// The height is scaled before normalizing, which tilts the push. Then a share of the part
	// along the nose is removed and the result is normalized again. With a forward scale of 1, the
	// push would lose its forward part entirely.
	d.z *= figures::kBallTouchHeightScale;
	d = normalized(d);
	d = normalized(d - nose * (figures::kBallTouchForwardScale * dot(d, nose)));
	ball.velocity += d * (relative * figures::sample(figures::kBallTouchFactor, relative));
}

namespace {
RecentBump* recentBump(CarState& car, std::uint32_t other) {
	for (RecentBump& b : car.memory.bumps) {
		if (b.carId == other) {
			return &b;
		}
	}
	return nullptr;
}

// A car already held in a slot gets its timer reset to 0, which lengthens the lockout. A carId of
// 0 marks a free slot, because advanceTimers clears slots to {}.
void rememberBump(CarState& car, std::uint32_t other) {
	RecentBump* slot = recentBump(car, other);
	if (slot == nullptr) {
		// The oldest (or an empty) place.
		slot = &car.memory.bumps[0];
		for (RecentBump& b : car.memory.bumps) {
			if (b.carId == 0 || b.seconds > slot->seconds) {
				slot = &b;
			}
		}
	}
	*slot = {other, 0.0f};
}
} // namespace

bool bump(CarState& a, const Vec3& aVelocityBefore, CarState& b, const Vec3& bVelocityBefore, Vec3 contactPoint) {
	const float speed = length(aVelocityBefore);
	// Speeds under 1 uu/s are ignored, which also keeps the division at the next step away from
	// zero. A pair that is already remembered gets only one bump until its slot expires.
	if (speed < 1.0f || recentBump(a, b.id) != nullptr) {
		return false;
	}
	const Vec3 direction = aVelocityBefore * (1.0f / speed);
	const Vec3 towardsB = b.location - a.location;
	const CarAxes axes = carAxes(a);
	// a drives into b only when b lies ahead along a's motion and a is faster than b along that
	// direction. The contact counts as a's front only when it lies farther ahead than
	// kBumpFrontReach times the car's size.
	const bool drivesInto = dot(towardsB, direction) > 0.0f && speed > dot(bVelocityBefore, direction);
	const bool withItsFront = dot(contactPoint - a.location, axes.forward) > figures::kBumpFrontReach * sizeOf(a);
	if (!drivesInto || !withItsFront) {
		return false;
	}
	// The bump is remembered before the choice between demolition and bump, so both kinds lock the
	// pair out.
	rememberBump(a, b.id);
	if (a.supersonic && a.team != b.team) {
		b.demolished = true;
		b.memory.respawnSeconds = figures::kRespawnSeconds;
		b.memory.demolishedBy = a.id;
		b.velocity = {};
		b.angularVelocity = {};
		return true;
	}
	// The strength comes from a's speed towards b's centre, floored at 0. The lift goes along b's
	// roof while b is on the ground, and along world up otherwise.
	const float towards = std::fmax(dot(aVelocityBefore, normalized(towardsB)), 0.0f);
	const float along = figures::sample(b.onGround ? figures::kBumpGroundSpeed : figures::kBumpAirSpeed, towards);
	const Vec3 up = b.onGround ? carAxes(b).up : Vec3{0.0f, 0.0f, 1.0f};
	// On top of what the contact gave it.
	b.velocity += direction * along + up * figures::sample(figures::kBumpUpSpeed, towards);
	return true;
}

void advanceTimers(CarState& car, float dt) {
	CarMemory& m = car.memory;
	// The counter stops at the threshold, and giveBallTouch resets it to 0.
	if (m.ticksSinceBallTouch < figures::kBallTouchEveryTicks) {
		++m.ticksSinceBallTouch;
	}
	for (RecentBump& b : m.bumps) {
		if (b.carId != 0) {
			b.seconds += dt;
			if (b.seconds >= figures::kBumpRepeatSeconds) {
				b = {};
			}
		}
	}
}

void updateSupersonic(CarState& car, float dt) {
	const float speed = length(car.velocity);
	CarMemory& m = car.memory;
	// A car becomes supersonic at kSupersonicFrom. After that it stays supersonic while at or
	// above kSupersonicKeptFrom, but only for up to kSupersonicKeptSeconds.
	if (speed >= figures::kSupersonicFrom) {
		car.supersonic = true;
		m.belowSupersonicSeconds = 0.0f;
	} else if (car.supersonic && speed >= figures::kSupersonicKeptFrom
		&& m.belowSupersonicSeconds + 0.5f * dt < figures::kSupersonicKeptSeconds) {
		// Half a tick of slack: the summed ticks fall a little short of a second.
		m.belowSupersonicSeconds += dt;
	} else {
		car.supersonic = false;
	}
}

void limit(CarState& car, const Rules& rules) {
	car.velocity = limitLength(car.velocity, std::fmin(rules.maxSpeed, figures::kFastestCarSpeed));
	car.angularVelocity = limitLength(car.angularVelocity, car.maxAngularSpeed);
}

} // namespace sim::game::car
