#include "sim/game/Arena.h"
#include "sim/game/BallSteps.h"
#include "sim/game/CarSteps.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {
bool isFinite(const CarState& car) {
	return isFinite(car.location) && isFinite(car.velocity) && isFinite(car.angularVelocity) && std::isfinite(car.pitch)
		&& std::isfinite(car.yaw) && std::isfinite(car.roll);
}
} // namespace

void Arena::stepCar(CarState& car) {
	if (!physicsEnabled) {
		car.pendingTorque = {};
		return;
	}
	constexpr float dt = kTickSeconds;
	// The steps work on a copy: should a rule value ever make the arithmetic
	// overflow, the car keeps its last sound state instead of turning into
	// NaN for good.
	CarState next = car;
	next.controls = sanitizedControls(car.controls);
	next.velocity = limitLength(next.velocity, figures::kFastestCarSpeed);

	applyAddedTorque(next, dt);
	updateGroundContact(next, rules);
	applyJump(next, dt);
	if (next.onGround) {
		// Steering reads the speed the car came into the tick with.
		steerOnGround(next, dt);
		driveOnGround(next, dt);
	} else {
		controlInAir(next, dt);
	}
	applyBoost(next, rules, dt);
	applyGravity(next, rules, dt);
	limitSpeed(next, rules);
	moveCar(next, dt);
	keepCarInArena(next);

	next.controls = car.controls;
	if (isFinite(next)) {
		car = next;
	} else {
		car.pendingTorque = {};
		++car.unsoundSteps;
	}
}

void Arena::stepBalls() {
	goalsOfLastTick_.clear();
	if (physicsEnabled) {
		for (BallState& ball : balls_) {
			stepBallInPlay(ball);
		}
	}
	++ticksEnded_;
	trails_.record(cars_, ticksEnded_);
	if (tickEnded) {
		tickEnded(*this);
	}
}

void Arena::stepBallInPlay(BallState& ball) {
	if (ball.ticksUntilKickoff > 0) {
		// In the net after a goal; then back to the centre, at rest.
		if (--ball.ticksUntilKickoff == 0) {
			ball.location = {0.0f, 0.0f, kBallRadius};
			ball.velocity = {};
		}
		return;
	}
	// As a car's step: should the arithmetic ever overflow, the ball keeps
	// its last sound state rather than turning into NaN for good.
	BallState next = ball;
	stepBall(next, rules, kTickSeconds);
	for (const CarState& car : cars_) {
		bounceOffCar(next, car);
	}
	if (!isFinite(next.location) || !isFinite(next.velocity)) {
		++ball.unsoundSteps;
		return;
	}
	ball = next;
	const int team = scoringTeam(ball);
	if (team < 0) {
		return;
	}
	++score_[static_cast<std::size_t>(team)];
	goalsOfLastTick_.push_back(team);
	ball.velocity = {};
	ball.ticksUntilKickoff = kKickoffPauseTicks;
}

} // namespace sim::game
