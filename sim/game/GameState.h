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

// A rotation as a unit quaternion.
struct Quat {
	float w = 1.0f;
	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
};

// A point of the arena's surface, and the way the surface faces there.
struct SurfacePoint {
	Vec3 at; // uu
	Vec3 normal; // length 1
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

// Rotation angles in rotation units, as the game reports them.
struct Euler {
	float pitch = 0.0f;
	float yaw = 0.0f;
	float roll = 0.0f;
};

// A car's recent touch of another car, so that the two bump only so often.
struct RecentBump {
	std::uint32_t carId = 0; // 0: none
	float seconds = 0.0f; // since the bump
};

// What a car carries from tick to tick besides its motion: jumps, dodges,
// the handbrake, boost and supersonic timing, the last contacts. Seconds
// unless said.
struct CarMemory {
	bool jumpWasHeld = false; // the jump input of the previous tick
	bool jumping = false; // the first jump's push is under way
	float jumpSeconds = 0.0f; // since the first jump's press
	bool hasJumped = false; // since the wheels were last on the ground
	bool leftGround = false; // the wheels have left the ground since that jump
	float sinceJumpEnded = 0.0f; // since the first jump's push ended
	bool usedSecondJump = false; // a double jump or dodge since the ground
	bool dodging = false; // a dodge (or stall) under way
	float dodgeSeconds = 0.0f; // since the dodge
	float dodgeForward = 0.0f; // the dodge's direction, -1 … 1 along the nose
	float dodgeSide = 0.0f; // and to the side (+: towards the car's +y side)
	float handbrake = 0.0f; // 0 … 1, rises and falls with the button
	bool boosting = false;
	float boostingSeconds = 0.0f; // since boosting started
	float belowSupersonicSeconds = 0.0f; // supersonic but under its speed, this long
	float rightingSeconds = 0.0f; // left of a righting jump's roll
	float rightingRate = 0.0f; // rad/s² about the nose during it
	bool bodyTouching = false; // the hitbox touched the arena in the last step
	Vec3 bodyNormal; // the arena's normal there, away from the surface
	int ticksSinceBallTouch = 1000; // the last extra velocity given to a ball
	RecentBump bumps[4];
	float respawnSeconds = 0.0f; // demolished: until the car comes back
	std::uint32_t demolishedBy = 0; // demolished: the car that did it
};

struct CarState {
	std::uint32_t id = 0; // handle value; never 0
	int team = 0; // 0 blue (defends -y), 1 orange
	int body = 0; // one of figures::kBodies ("common")
	Vec3 location; // uu, the centre of mass
	Vec3 velocity; // uu/s
	Vec3 angularVelocity; // rad/s, world frame
	float pitch = 0.0f; // rotation units, kept as float so physics can integrate
	float yaw = 0.0f; // rotation units
	float roll = 0.0f; // rotation units
	// The body's orientation, which the angles above are read from. Angles
	// written from outside (differing from shownRotation) are taken in at the
	// next tick; until a tick has shown them (NaN), the angles are the truth.
	Quat orientation;
	Euler shownRotation{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
		std::numeric_limits<float>::quiet_NaN()};
	bool onGround = true; // at least three wheels touch
	int wheelsTouching = 0; // 0 … 4, at the last tick
	float boost = 33.3f; // 0 … 100
	int padsTaken = 0; // boost pads it has taken
	bool supersonic = false;
	bool demolished = false; // off the field until it respawns
	float scale = 1.0f; // size factor
	float maxAngularSpeed = 5.5f; // rad/s
	Vec3 pendingTorque; // torque added this tick (AddTorque), applied by the next step
	int spawnCount = 0; // spawns and respawns
	int unsoundSteps = 0; // ticks thrown away because their result was not finite
	CarControls controls;
	CarMemory memory;
};

struct BallState {
	std::uint32_t id = 0;
	Vec3 location; // uu
	Vec3 velocity; // uu/s
	Vec3 angularVelocity; // rad/s, world frame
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
