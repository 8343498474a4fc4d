#include "sim/game/Arena.h"

#include <algorithm>
#include <cmath>

#include "sim/game/BallSteps.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {
constexpr float kUnitsToRadians = 3.14159265358979f / 32768.0f;
}

CarState& Arena::addCar(Vec3 location, float pitch, float yaw, float roll) {
	CarState car;
	car.id = nextCarId_++;
	car.location = location;
	car.pitch = pitch;
	car.yaw = yaw;
	car.roll = roll;
	car.onGround = location.z <= 17.0f;
	car.spawnCount = 1;
	cars_.push_back(car);
	return cars_.back();
}

Vec3 Arena::clearOfBalls(Vec3 location, float yaw) const {
	CarState car;
	car.location = location;
	car.yaw = yaw;
	const float heading = yaw * kUnitsToRadians;
	const Vec3 back{-std::cos(heading), -std::sin(heading), 0.0f};
	constexpr float kStep = 8.0f;
	// Far enough for any ball beside or in front of the car.
	for (int i = 0; i < 64; ++i) {
		const bool overlaps =
			std::any_of(balls_.begin(), balls_.end(), [&](const BallState& b) { return touches(car, b); });
		if (!overlaps) {
			break;
		}
		car.location += back * kStep;
	}
	return car.location;
}

void Arena::removeCar(std::uint32_t id) {
	std::erase_if(cars_, [id](const CarState& c) { return c.id == id; });
}

CarState* Arena::car(std::uint32_t id) {
	for (auto& c : cars_) {
		if (c.id == id) {
			return &c;
		}
	}
	return nullptr;
}

BallState& Arena::addBall(Vec3 location) {
	BallState ball;
	ball.id = nextBallId_++;
	ball.location = location;
	balls_.push_back(ball);
	return balls_.back();
}

Vec3 forwardVector(const CarState& car) {
	const float p = car.pitch * kUnitsToRadians;
	const float y = car.yaw * kUnitsToRadians;
	return {std::cos(p) * std::cos(y), std::cos(p) * std::sin(y), std::sin(p)};
}

float forwardSpeed(const CarState& car) {
	const Vec3 f = forwardVector(car);
	return car.velocity.x * f.x + car.velocity.y * f.y + car.velocity.z * f.z;
}

} // namespace sim::game
