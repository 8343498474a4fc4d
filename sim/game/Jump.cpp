#include "sim/game/CarSteps.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game {

void applyJump(CarState& car, float dt) {
	const bool held = car.controls.jump;
	const bool pressed = held && !car.jumpWasHeld;
	car.jumpWasHeld = held;

	const Vec3 up = axesOf(Orientation{car.pitch, car.yaw, car.roll}).up;
	if (pressed && car.onGround) {
		car.velocity += up * figures::kJumpImpulse;
		car.onGround = false;
		car.jumping = true;
		car.jumpHeldTime = 0.0f;
		return;
	}
	if (!car.jumping) {
		return;
	}
	// Half a tick of slack so that rounding in the summed time neither drops
	// nor adds a tick of the hold.
	if (!held || car.jumpHeldTime + dt * 0.5f >= figures::kJumpMaxHoldSeconds) {
		car.jumping = false;
		return;
	}
	car.velocity += up * (figures::kJumpHoldImpulse / figures::kJumpMaxHoldSeconds * dt);
	car.jumpHeldTime += dt;
}

} // namespace sim::game
