#include <cmath>

#include "sim/game/Arena.h"
#include "sim/game/CarSteps.h"
#include "sim/game/DrivingFigures.h"

namespace sim::game {

namespace {
// Contact below this height over the resting one still counts as wheels on
// the floor, so a car set down by hand at about the right height drives.
constexpr float kContactTolerance = 2.0f;

// Keeps one coordinate within ±limit; the velocity into the wall stops.
void keepWithin(float& position, float& velocity, float limit) {
	if (position > limit) {
		position = limit;
		velocity = std::fmin(velocity, 0.0f);
	} else if (position < -limit) {
		position = -limit;
		velocity = std::fmax(velocity, 0.0f);
	}
}
} // namespace

void updateGroundContact(CarState& car, const Rules&) {
	if (car.onGround && car.location.z > restHeight(car) + kContactTolerance) {
		car.onGround = false;
	}
	if (car.onGround) {
		car.pitch = 0.0f;
		car.roll = 0.0f;
	}
}

void keepCarInArena(CarState& car) {
	const float size = std::fabs(car.scale);
	const float reach = figures::kCarHalfLength * size;
	keepWithin(car.location.x, car.velocity.x, std::fmax(Arena::kWallX - reach, 0.0f));
	keepWithin(car.location.y, car.velocity.y, std::fmax(Arena::kWallY - reach, 0.0f));

	const float floorZ = restHeight(car);
	const float ceilingZ = std::fmax(Arena::kCeilingZ - figures::kCarHalfHeight * size, floorZ);
	if (car.location.z > ceilingZ) {
		car.location.z = ceilingZ;
		car.velocity.z = std::fmin(car.velocity.z, 0.0f);
	}

	if (car.onGround) {
		// Anything pushing the car upwards takes it off the floor.
		if (car.velocity.z > 0.0f) {
			car.onGround = false;
		} else {
			car.location.z = floorZ;
			car.velocity.z = 0.0f;
		}
		return;
	}
	if (car.location.z <= floorZ && car.velocity.z <= 0.0f) {
		// Landing puts the car on its wheels, whichever way it came down.
		car.location.z = floorZ;
		car.velocity.z = 0.0f;
		car.onGround = true;
		car.jumping = false;
		car.pitch = 0.0f;
		car.roll = 0.0f;
		car.angularVelocity.x = 0.0f;
		car.angularVelocity.y = 0.0f;
	} else if (car.location.z < floorZ) {
		// Coming up through the floor (gravity up, from below): stand on it.
		car.location.z = floorZ;
	}
}

} // namespace sim::game
