#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/game/CarTrails.h"
#include "sim/game/Figures.h"
#include "sim/game/GameState.h"
#include "sim/game/PhysicsWorld.h"
#include "sim/game/track/Course.h"

namespace sim::game {

// The field and everything on it, stepped one tick at a time: the game's
// rules, goals and score around the physics (sim/game/README.md).
class Arena {
public:
	static constexpr int kTicksPerSecond = figures::kTicksPerSecond;
	static constexpr float kTickSeconds = figures::kTickSeconds;
	static constexpr float kWallX = figures::kSideWallX;
	static constexpr float kWallY = figures::kBackWallY;
	static constexpr float kCeilingZ = figures::kCeilingZ;
	// The 45° corner walls: |x| + |y| = kCornerSum.
	static constexpr float kCornerSum = arena::figures::kCornerWallSum;
	static constexpr float kBallRadius = figures::kBallRadius;
	// Where a ball resting on the floor has its centre.
	static constexpr float kBallRestHeight = figures::kBallRestHeight;
	// The goals: openings in the back walls (y = ±kWallY), centred on x = 0,
	// from the floor up, kGoalDepth deep. Team 0 defends the goal at -y, team
	// 1 the one at +y.
	static constexpr float kGoalWidth = 2.0f * figures::kGoalHalfWidth;
	static constexpr float kGoalHeight = figures::kGoalHeight;
	static constexpr float kGoalDepth = arena::figures::kGoalBackY - figures::kBackWallY;
	// After a goal the ball rests in the net this long, then goes back to the centre.
	static constexpr int kKickoffPauseTicks = figures::kKickoffPauseTicks;

	Arena();
	~Arena();
	Arena(Arena&&) noexcept;
	Arena& operator=(Arena&&) noexcept;

	Rules rules;
	// Off: cars and balls change only through the plug-in and the script.
	bool physicsEnabled = true;

	// The surfaces the cars drive on: the standard arena (with its goals and
	// boost pads) until a track is given. A new layout starts a new physics
	// world; the states of the cars and balls are kept as they are.
	void setTrack(std::unique_ptr<Course> course);
	void setStandardLayout();
	bool standardLayout() const { return course_ == nullptr; }
	// The track's course, or nullptr on the standard arena; its laps are
	// those of lapCar, counted at the end of every tick before tickEnded.
	Course* course() { return course_.get(); }
	const Course* course() const { return course_.get(); }
	std::uint32_t lapCar = 0;

	CarState& addCar(Vec3 location, float pitch = 0, float yaw = 0, float roll = 0, int team = 0);
	// Where a car of scale 1 put at location, heading along yaw, is clear of
	// every ball: moved back along its heading as far as it takes.
	Vec3 clearOfBalls(Vec3 location, float yaw) const;
	void removeCar(std::uint32_t id);
	void clearCars() { cars_.clear(); }
	CarState* car(std::uint32_t id);
	const CarState* car(std::uint32_t id) const;
	// The cars to change in place; a car comes and goes only by addCar and
	// removeCar, which keep the ids.
	std::span<CarState> cars() { return cars_; }
	const std::vector<CarState>& cars() const { return cars_; }
	// Cars on the field: a demolished one is not, until it comes back.
	int carsOnField() const;

	BallState& addBall(Vec3 location);
	void clearBalls() { balls_.clear(); }
	std::span<BallState> balls() { return balls_; }
	const std::vector<BallState>& balls() const { return balls_; }

	// One car's own work of a tick, after the game has applied its input.
	void stepCar(CarState& car);
	// The rest of the tick, and its end: with physics on the engine's step,
	// the balls, the goals; with physics on or off it counts the tick and
	// tells tickEnded.
	void stepBalls();

	// Goals scored by each team since the game started.
	const std::array<int, 2>& score() const { return score_; }
	void resetScore() { score_ = {}; }
	// The teams that scored in the last tick, in order (usually none).
	const std::vector<int>& goalsOfLastTick() const { return goalsOfLastTick_; }
	// The cars demolished and the cars back on the field in the last tick, in
	// the cars' order (usually none).
	struct CarEvent {
		enum class Kind { Demolished, Respawned } kind;
		std::uint32_t car; // its id
		std::uint32_t by; // demolished: the car that did it
		Vec3 at; // respawned: where it is back
	};
	const std::vector<CarEvent>& carEventsOfLastTick() const { return carEventsOfLastTick_; }
	const CarTrails& trails() const { return trails_; }
	// The surface straight below from (uu), within depth uu; changes nothing.
	std::optional<SurfacePoint> surfaceBelow(Vec3 from, float depth) const {
		return physics_.surfaceBelow(from, depth);
	}
	// The boost pads as they stand (nullptr on a track, which has none).
	const arena::BoostPads* boostPads() const { return physics_.boostPads(); }

	// Whether a car's or ball's centre at is within the arena: inside the
	// standard arena's walls, goals, floor and ceiling (by
	// figures::kOutOfArenaMargin), or near a track's surface, not fallen
	// figures::kFallenBelowTrack below it nor beyond figures::kTrackReach.
	bool inBounds(Vec3 at) const;
	// What is to be told of the last ticks (a car or ball put back, and on a
	// track the gates, laps and the autopilot), in order; taken once.
	std::vector<std::string> takeMessages();

	// Ticks ended since the arena was made; times the telemetry.
	long ticksEnded() const { return ticksEnded_; }
	// Called at the end of every tick (the telemetry recorder listens here).
	std::function<void(Arena&)> tickEnded;

private:
	// A car or ball that has left the arena is put back, at rest: a car at
	// its team's kickoff spot or the track's spawn, a ball at the centre.
	void bringBack(CarState& car);
	void bringBack(BallState& ball);
	void bringBackWhatLeft();

	PhysicsWorld physics_;
	// The track's surface's bounds, uu (on a track).
	Vec3 trackLo_, trackHi_;
	std::vector<std::string> messages_;
	int putBack_ = 0; // cars put back on the standard arena, for the spot in turn
	std::unique_ptr<Course> course_;
	std::vector<CarState> cars_;
	std::vector<BallState> balls_;
	std::uint32_t nextCarId_ = 1;
	std::uint32_t nextBallId_ = 1;
	long ticksEnded_ = 0;
	std::array<int, 2> score_{};
	std::vector<int> goalsOfLastTick_;
	std::vector<CarEvent> carEventsOfLastTick_;
	// Each car's demolished flag and spawn count as the tick started.
	std::vector<std::pair<bool, int>> carsBeforeStep_;
	CarTrails trails_;
};

// Unit vector along the car's nose.
Vec3 forwardVector(const CarState& car);
// Velocity along the nose; negative while rolling backwards.
float forwardSpeed(const CarState& car);
// The car's up axis in the world: its roof.
Vec3 roofVector(const CarState& car);
// Whether the car's hitbox and the ball overlap.
bool touches(const CarState& car, const BallState& ball);

} // namespace sim::game
