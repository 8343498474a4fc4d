#pragma once
#include <cmath>

#include "src/host/wrappers/CarWrapper.h"

// The local car as one vehicle-input tick sees it. Each quantity is read from
// the host once, when a step first needs it, and kept current after the
// tick's own changes: a velocity the tick wrote is the velocity the next step
// sees, and the forward speed, which follows from it, is read again. The
// steps compound exactly as if each read the car afresh, with one reading of
// each thing that did not change.
class LocalCarSnapshot {
public:
	explicit LocalCarSnapshot(CarWrapper car) : car_(car) {}

	const ControllerInput& input() {
		if (!has_.input) {
			input_ = car_.GetInput();
			has_.input = true;
		}
		return input_;
	}

	const Vector& velocity() {
		if (!has_.velocity) {
			velocity_ = car_.GetVelocity();
			has_.velocity = true;
		}
		return velocity_;
	}

	float forwardSpeed() {
		if (!has_.forwardSpeed) {
			forwardSpeed_ = car_.GetForwardSpeed();
			has_.forwardSpeed = true;
		}
		return forwardSpeed_;
	}

	bool onGround() {
		if (!has_.onGround) {
			onGround_ = car_.IsOnGround();
			has_.onGround = true;
		}
		return onGround_;
	}

	const Rotator& rotation() {
		if (!has_.rotation) {
			rotation_ = car_.GetRotation();
			has_.rotation = true;
		}
		return rotation_;
	}

	void setVelocity(const Vector& velocity) {
		car_.SetVelocity(velocity);
		// A value that is not a finite number may not be taken as given: the
		// next reading asks the car.
		has_.velocity = std::isfinite(velocity.X) && std::isfinite(velocity.Y) && std::isfinite(velocity.Z);
		velocity_ = velocity;
		has_.forwardSpeed = false;
	}

	void addTorque(const Vector& torque) { car_.AddTorque(torque, 0); }

private:
	CarWrapper car_;
	struct Known {
		bool input = false;
		bool velocity = false;
		bool forwardSpeed = false;
		bool onGround = false;
		bool rotation = false;
	} has_;
	ControllerInput input_;
	Vector velocity_;
	float forwardSpeed_ = 0.0f;
	bool onGround_ = false;
	Rotator rotation_;
};
