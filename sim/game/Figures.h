#pragma once
#include <array>
#include <cstddef>

#include "sim/game/arena/ArenaFigures.h"

// Every figure the game is built from, named once (the arena's, its pads' and
// spots' in sim/game/arena/ArenaFigures.h). Units: uu (1 uu = 1 cm), uu/s,
// uu/s², seconds, radians, rad/s, rad/s²; the engine's own length unit is
// kUuPerEngineUnit uu. Where a figure is ours to choose rather than
// published, its comment says so (sim/game/README.md lists them).
namespace sim::game::figures {

// A piecewise-linear curve: x ascending; below the first point the first
// value, above the last the last one.
struct Point {
	float x;
	float y;
};

template <std::size_t N>
constexpr float sample(const std::array<Point, N>& curve, float at) {
	if (!(at > curve.front().x)) {
		return curve.front().y;
	}
	for (std::size_t i = 1; i < N; ++i) {
		if (at < curve[i].x) {
			const Point& a = curve[i - 1];
			const Point& b = curve[i];
			return a.y + (b.y - a.y) * ((at - a.x) / (b.x - a.x));
		}
	}
	return curve.back().y;
}

// ---- the step
inline constexpr int kTicksPerSecond = 120;
inline constexpr float kTickSeconds = 1.0f / 120.0f;
using arena::figures::kUuPerEngineUnit;
inline constexpr float kSolverErp2 = 0.8f;
inline constexpr float kGravity = -650.0f; // the game's default, along z
// The strongest gravity the game steps with, either way (ours): a rule beyond
// it acts as it. About 150 times the game's: a tick's fall under it and the
// sticky force (a quarter of the hitbox's height) still meets the floor.
inline constexpr float kStrongestGravity = 1e5f;

// ---- the arena (its figures are the arena's)
using arena::figures::kBackWallY;
using arena::figures::kCeilingZ;
using arena::figures::kGoalHalfWidth;
using arena::figures::kGoalHeight;
using arena::figures::kSideWallX;
// After a goal the ball rests in the net this long (ours), then goes back to the centre.
inline constexpr int kKickoffPauseTicks = 2 * kTicksPerSecond;

// ---- tracks (ours)
// No coordinate of a track lies farther than this from the origin on any
// axis: 10 km, far more than any track is built to, and far enough inside
// single precision that a car's place there still moves by the millimetre.
inline constexpr float kTrackReach = 1e6f;
// A track's spawn stands over its surface, at most this far above it.
inline constexpr float kSpawnMostAboveSurface = 500.0f;
// A car or ball this far below a track's lowest point has fallen off it.
inline constexpr float kFallenBelowTrack = 2000.0f;

// ---- contact materials: friction, restitution (the engine multiplies two
// bodies' values; a contact callback sets the pair's instead)
struct Material {
	float friction;
	float restitution;
};
inline constexpr Material kBallArena{0.35f, 0.6f};
inline constexpr Material kCarArena{0.3f, 0.3f};
inline constexpr Material kCarBall{2.0f, 0.0f};
inline constexpr Material kCarCar{0.09f, 0.1f};

// ---- the ball
inline constexpr float kBallRadius = 91.25f;
// The engine rests a sphere at its radius exactly; the game's ball rests at
// 93.15, so its collision sphere is this much larger.
inline constexpr float kBallRestingExtra = 1.9f;
inline constexpr float kBallRestHeight = kBallRadius + kBallRestingExtra;
inline constexpr float kBallMass = 30.0f;
inline constexpr float kBallDragPerSecond = 0.97f; // the velocity's factor over a second
inline constexpr float kBallMaxSpeed = 6000.0f;
inline constexpr float kBallMaxAngularSpeed = 6.0f;
// The game's extra velocity on a car's touch (sim/game/README.md).
inline constexpr float kBallTouchMaxRelativeSpeed = 4600.0f;
inline constexpr std::array<Point, 5> kBallTouchFactor{
	{{0.0f, 0.65f}, {500.0f, 0.65f}, {1400.0f, 0.60f}, {2300.0f, 0.55f}, {4600.0f, 0.30f}}};
inline constexpr float kBallTouchHeightScale = 0.35f;
inline constexpr float kBallTouchForwardScale = 0.35f; // of the part along the nose, taken off
inline constexpr int kBallTouchEveryTicks = 2; // at most once per car in this many ticks

// ---- the car: mass, the six bodies
inline constexpr float kCarMass = 180.0f;
inline constexpr float kCarMaxSpeed = 2300.0f;
inline constexpr float kCarMaxAngularSpeed = 5.5f;

// No car moves faster than this, whatever it was given (a top speed of inf
// included): 43 times the game's top speed, a tick's travel still shorter
// than the arena is wide (ours).
inline constexpr float kFastestCarSpeed = 1e5f;
// No car spins faster than this, whatever its top spin (ours): the engine
// turns a body at most an eighth of a turn a step, 94 rad/s at 120 a second,
// and throws away the rest.
inline constexpr float kFastestCarSpin = 90.0f;
// A car's or ball's centre this far beyond the standard arena's walls, floor
// or ceiling has left it (ours): more than the largest body the physics
// keeps reaches from a wall it drives on.
inline constexpr float kOutOfArenaMargin = 500.0f;
// The largest car scale the game holds (ours): the common body that size, its
// origin at the 17 uu a car rests at, still has the top of its hitbox under
// the ceiling. Beyond it the car would be pressed through the floor and the
// ceiling at once; far beyond, its figures leave single precision.
inline constexpr float kLargestCarScale = 36.0f;
// The engine handles a car's body between these scales; a scale the host
// takes beyond them keeps the nearest one for the physics (ours).
inline constexpr float kSmallestBodyScale = 0.1f;
inline constexpr float kLargestBodyScale = 4.0f;

// One body: hitbox and wheels. The inertia is that of a solid box of the
// inertia size, mass kCarMass.
struct WheelPair {
	float x; // ahead of the origin
	float y; // either side
	float z; // above the origin (the connection point)
	float radius;
	float restLength; // connection point to wheel centre, without the travel
	float axleScale; // the suspension force's factor for this pair
};
struct Body {
	const char* name;
	float length, width, height; // the hitbox
	float aheadOfOrigin, aboveOrigin; // the hitbox's centre
	float inertiaLength, inertiaWidth, inertiaHeight; // the solid box of the inertia
	WheelPair front, back;
};
inline constexpr float kFrontAxleScale = 35.75f;
inline constexpr float kBackAxleScale = 54.265f;
// The common body's inertia box reproduces the game's inertia; every other
// body's is its hitbox (as published), and the axle scales are the common
// body's for all (ours: no other is published).
inline constexpr std::array<Body, 6> kBodies{{
	{"common", 118.007f, 84.199f, 36.159f, 13.876f, 20.755f, 120.507f, 86.6994f, 38.6591f,
		{51.25f, 25.90f, 20.755f, 12.5f, 26.755f, kFrontAxleScale},
		{-33.75f, 29.50f, 20.755f, 15.0f, 25.055f, kBackAxleScale}},
	{"flat", 130.427f, 85.7799f, 33.8f, 9.0f, 15.75f, 130.427f, 85.7799f, 33.8f,
		{50.30f, 31.10f, 15.75f, 12.0f, 21.95f, kFrontAxleScale},
		{-34.75f, 33.00f, 15.75f, 13.5f, 21.85f, kBackAxleScale}},
	{"low", 131.32f, 87.1704f, 31.8944f, 9.00857f, 12.0942f, 131.32f, 87.1704f, 31.8944f,
		{49.97f, 27.80f, 12.0942f, 12.5f, 19.9242f, kFrontAxleScale},
		{-35.43f, 20.28f, 12.0942f, 17.0f, 15.9242f, kBackAxleScale}},
	{"long", 133.992f, 83.021f, 32.8f, 12.5f, 11.75f, 133.992f, 83.021f, 32.8f,
		{51.50f, 26.67f, 11.75f, 13.5f, 17.7f, kFrontAxleScale},
		{-35.75f, 35.00f, 11.75f, 15.0f, 17.666f, kBackAxleScale}},
	{"mid", 129.519f, 84.6879f, 36.6591f, 13.8757f, 20.755f, 129.519f, 84.6879f, 36.6591f,
		{51.25f, 25.90f, 20.755f, 12.5f, 26.755f, kFrontAxleScale},
		{-34.00f, 29.50f, 20.755f, 15.0f, 25.055f, kBackAxleScale}},
	{"tall", 123.22f, 79.2103f, 44.1591f, 11.3757f, 21.505f, 123.22f, 79.2103f, 44.1591f,
		{51.25f, 25.90f, 21.505f, 15.0f, 27.505f, kFrontAxleScale},
		{-33.75f, 29.50f, 21.505f, 15.0f, 27.105f, kBackAxleScale}},
}};
// Where the origin of a car at rest on the floor stands, near enough (a kickoff's start).
inline constexpr float kCarRestHeight = 17.0f;
static_assert((17.0f + kBodies[0].aboveOrigin + kBodies[0].height * 0.5f) * kLargestCarScale <= kCeilingZ);

// ---- suspension (stiffness and damping per engine length unit)
inline constexpr float kSuspensionTravel = 12.0f; // either way around the rest length
inline constexpr float kWheelRayShortening = 2.5f; // the ray: rest + travel + radius - this
inline constexpr float kSuspensionStiffness = 500.0f;
inline constexpr float kSuspensionDampingCompression = 25.0f;
inline constexpr float kSuspensionDampingRelaxation = 40.0f;
// The spring's force is divided by the contact normal's part along the car's
// up, never by less than this (ours: a wheel touching a wall edge-on).
inline constexpr float kSuspensionMinNormalUp = 0.1f;
inline constexpr int kWheelsForGround = 3;

// ---- engine, brakes
inline constexpr std::array<Point, 3> kThrottleAcceleration{{{0.0f, 1600.0f}, {1400.0f, 160.0f}, {1410.0f, 0.0f}}};
inline constexpr float kThrottleFewWheelsFactor = 0.25f; // with fewer than 3 wheels touching
inline constexpr float kThrottleDeadZone = 0.001f;
inline constexpr float kBrakingAcceleration = 3500.0f;
inline constexpr float kCoastingDeceleration = 525.0f;
inline constexpr float kStoppingSpeed = 25.0f; // below it the car brakes to a stop, and grips less
inline constexpr float kAirThrottleAcceleration = 66.667f;

// ---- steering (full lock, radians, by forward speed)
inline constexpr std::array<Point, 6> kSteerAngle{{{0.0f, 0.53356f}, {500.0f, 0.31930f}, {1000.0f, 0.18203f},
	{1500.0f, 0.10570f}, {1750.0f, 0.08507f}, {3000.0f, 0.03454f}}};
inline constexpr std::array<Point, 2> kHandbrakeSteerAngle{{{0.0f, 0.39235f}, {2500.0f, 0.12610f}}};

// ---- tyres
inline constexpr float kSlipFreeSideSpeed = 5.0f; // below it no slip is counted
inline constexpr std::array<Point, 2> kLateralGripBySlip{{{0.0f, 1.0f}, {1.0f, 0.2f}}};
inline constexpr std::array<Point, 2> kHandbrakeLongitudinalGripBySlip{{{0.0f, 0.5f}, {1.0f, 0.9f}}};
inline constexpr float kHandbrakeRise = 5.0f; // a second
inline constexpr float kHandbrakeFall = 2.0f; // a second
inline constexpr float kHandbrakeLateralLoss = 0.9f;
// Each touching wheel's friction impulse: the engine's one-body contact impulse
// that would stop its contact point sliding along the axle, damped as the
// engine damps a contact, then scaled by the car's mass over this divisor and
// by the tick's time.
inline constexpr float kTyreContactDamping = 0.2f;
inline constexpr float kTyreImpulseMassDivisor = 3.0f;
// Rolling without throttle, a wheel's impulse holds the car back by its
// rolling speed times this (a mass), before the scaling above, within the
// coasting deceleration (the brakes' below the stopping speed).
inline constexpr float kTyreRollingResistance = 113.74f;
// Without throttle and below the stopping speed, both grips by the contact normal's z.
inline constexpr std::array<Point, 3> kGripByNormalZ{{{0.0f, 0.1f}, {0.7075f, 0.5f}, {1.0f, 1.0f}}};

// ---- sticky force, auto-roll, righting
inline constexpr float kStickyBase = 0.5f; // × |gravity|
inline constexpr float kAutoRollForce = 100.0f; // uu/s², towards the surface
inline constexpr float kAutoRollTorque = 80.0f; // rad/s² per unit of misalignment (inertia ignored: ours)
inline constexpr float kRightingJumpSpeed = 200.0f; // along the car's -up
inline constexpr float kRightingRollSecondsPerHalfTurn = 0.4f;
inline constexpr float kRightingRollAcceleration = 50.0f; // rad/s² about the nose
// Only on a floor-like surface (the body's contact normal's z above this) and
// nearly upside down (|roll| above this, rad).
inline constexpr float kRightingFloorNormalZ = 0.707f;
inline constexpr float kRightingMinRoll = 2.8f;

// ---- jumps and dodges
inline constexpr float kJumpSpeed = 291.667f;
inline constexpr float kJumpHoldAcceleration = 1458.333f;
inline constexpr float kJumpHoldMaxSeconds = 0.2f;
inline constexpr int kJumpHoldMinTicks = 3;
// The held push is weaker for its first ticks.
inline constexpr float kJumpHoldFirstSeconds = 0.025f;
inline constexpr float kJumpHoldFirstFactor = 0.62f;
inline constexpr float kSecondJumpWindowSeconds = 1.25f;
inline constexpr float kDoubleJumpSpeed = 291.667f;
inline constexpr float kDodgeInputThreshold = 0.5f; // |pitch| + |yaw| + |roll|
inline constexpr float kDodgeDeadZone = 0.1f;
inline constexpr float kDodgeForwardSpeed = 500.0f;
inline constexpr float kDodgeSideSpeed = 500.0f;
inline constexpr float kDodgeSideSpeedScale = 0.9f;
inline constexpr float kDodgeBackwardSpeed = 533.333f;
inline constexpr float kDodgeBackwardSpeedScale = 1.5f;
inline constexpr float kDodgeSlowForwardSpeed = 100.0f;
inline constexpr float kDodgePitchTorque = 224.0f; // rad/s², inertia ignored
inline constexpr float kDodgeRollTorque = 260.0f;
inline constexpr float kDodgeTorqueSeconds = 0.65f;
inline constexpr float kDodgeDampingFrom = 0.15f;
inline constexpr float kDodgeDampingUntil = 0.21f;
inline constexpr float kDodgeDampingFalling = 0.65f;
inline constexpr float kDodgeVerticalDamping = 0.65f; // v_z's factor each tick
inline constexpr float kDodgeNoPitchAfter = 0.3f;

// ---- air control
inline constexpr float kAirPitchAcceleration = 12.46f;
inline constexpr float kAirYawAcceleration = 9.11f;
inline constexpr float kAirRollAcceleration = 38.34f;
inline constexpr float kAirPitchDamping = 2.876f;
inline constexpr float kAirYawDamping = 1.917f;
inline constexpr float kAirRollDamping = 4.794f;

// ---- boost
inline constexpr float kBoostGroundAcceleration = 991.667f;
inline constexpr float kBoostAirAcceleration = 1058.333f;
inline constexpr float kBoostMax = 100.0f;
inline constexpr float kBoostAtSpawn = 33.3f;
inline constexpr float kBoostUsePerSecond = 33.33f;
inline constexpr float kBoostMinSeconds = 0.1f;

// ---- supersonic
inline constexpr float kSupersonicFrom = 2200.0f;
inline constexpr float kSupersonicKeptFrom = 2100.0f;
inline constexpr float kSupersonicKeptSeconds = 1.0f;

// ---- car meets car
inline constexpr float kBumpFrontReach = 64.5f; // the contact point this far ahead of A's origin
inline constexpr std::array<Point, 3> kBumpGroundSpeed{{{0.0f, 0.83f}, {1400.0f, 1100.0f}, {2200.0f, 1530.0f}}};
inline constexpr std::array<Point, 3> kBumpAirSpeed{{{0.0f, 0.83f}, {1400.0f, 1390.0f}, {2200.0f, 1945.0f}}};
inline constexpr std::array<Point, 3> kBumpUpSpeed{{{0.0f, 0.33f}, {1400.0f, 278.0f}, {2200.0f, 417.0f}}};
inline constexpr float kBumpRepeatSeconds = 0.25f;
inline constexpr float kRespawnSeconds = 3.0f;

} // namespace sim::game::figures
