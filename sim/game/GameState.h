#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Plain state of the simulated game. Units: uu (game units), uu/s, seconds;
// rotations in 65536 units per full turn, yaw 0 along +x.
namespace sim::game {

struct Vec3 {
	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
};

// What the driver holds this tick; axes -1..1.
struct CarControls {
	float throttle = 0.0f;
	float steer = 0.0f;
	float pitch = 0.0f;
	float yaw = 0.0f;
	float roll = 0.0f;
	bool jump = false;
	bool boost = false;
	bool handbrake = false;
};

struct CarState {
	std::uint32_t id = 0; // handle value; never 0
	Vec3 location; // uu
	Vec3 velocity; // uu/s
	Vec3 angularVelocity; // rad/s, world frame
	float pitch = 0.0f; // rotation units, kept as float so physics can integrate
	float yaw = 0.0f; // rotation units
	float roll = 0.0f; // rotation units
	bool onGround = true;
	float scale = 1.0f; // size factor
	float maxAngularSpeed = 5.5f; // rad/s
	Vec3 pendingTorque; // torque added this tick (AddTorque), applied by the next step
	float jumpHeldTime = 0.0f; // s the current jump has been held
	bool jumping = false; // a jump is under way and may still be extended
	bool jumpWasHeld = false; // jump input of the previous tick, for edge detection
	int spawnCount = 0; // spawns and respawns
	int unsoundSteps = 0; // ticks thrown away because their result was not finite
	CarControls controls;
};

struct BallState {
	std::uint32_t id = 0;
	Vec3 location; // uu
	Vec3 velocity; // uu/s
	int ticksUntilKickoff = 0; // after a goal: ticks the ball rests in the net; 0 while in play
	int unsoundSteps = 0; // ticks thrown away because their result was not finite
};

// The strongest boost the game takes, either way: a thousand times its own
// already adds more in one tick (8,264 uu/s) than the ball's top speed, and
// far stronger boosts leave single precision within a tick.
inline constexpr float kLargestBoostModifier = 1000.0f;

// The game's rule values, written by its console variables.
struct Rules {
	float gravity = -650.0f; // uu/s², negative is down
	float maxSpeed = 2300.0f; // uu/s; +inf lifts the limit
	float boostModifier = 1.0f; // factor on boost acceleration
};

} // namespace sim::game
