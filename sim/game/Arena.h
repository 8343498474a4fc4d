#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "GameState.h"

namespace sim::game {

// The field and everything on it, stepped one tick at a time.
class Arena {
public:
	static constexpr int kTicksPerSecond = 120;
	static constexpr float kTickSeconds = 1.0f / 120.0f;
	static constexpr float kWallX = 4096.0f;
	static constexpr float kWallY = 5120.0f;
	static constexpr float kCeilingZ = 2044.0f;
	static constexpr float kBallRadius = 92.75f;

	Rules rules;
	// Off: cars and balls change only through the plug-in and the script.
	bool physicsEnabled = true;

	CarState& addCar(Vec3 location, float pitch = 0, float yaw = 0, float roll = 0);
	void removeCar(std::uint32_t id);
	CarState* car(std::uint32_t id);
	std::vector<CarState>& cars() { return cars_; }
	const std::vector<CarState>& cars() const { return cars_; }

	BallState& addBall(Vec3 location);
	void clearBalls() { balls_.clear(); }
	std::vector<BallState>& balls() { return balls_; }
	const std::vector<BallState>& balls() const { return balls_; }

	// One tick of one car's physics, after the game has applied its input.
	void stepCar(CarState& car);
	// The balls move last in a tick, so this also ends the tick: it counts it
	// and tells tickEnded, with physics on or off.
	void stepBalls();

	// Ticks ended since the arena was made; times the telemetry.
	long ticksEnded() const { return ticksEnded_; }
	// Called at the end of every tick (the telemetry recorder listens here).
	std::function<void(Arena&)> tickEnded;

private:
	std::vector<CarState> cars_;
	std::vector<BallState> balls_;
	std::uint32_t nextCarId_ = 1;
	std::uint32_t nextBallId_ = 1;
	long ticksEnded_ = 0;
};

// Unit vector along the car's nose.
Vec3 forwardVector(const CarState& car);
// Velocity along the nose; negative while rolling backwards.
float forwardSpeed(const CarState& car);

} // namespace sim::game
