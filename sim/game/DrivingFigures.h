#pragma once
#include <array>

// The measured figures of the car and the ball that the driving model is built
// from, kept in one place so a change of a figure is a change of one line.
// Units: uu, uu/s, uu/s², s, rad/s, rad/s².
namespace sim::game::figures {

// Throttle acceleration on the ground, by forward speed: linear between the
// points, nothing from the last point on.
struct CurvePoint {
	float speed;
	float value;
};
inline constexpr std::array<CurvePoint, 3> kThrottleCurve{{{0.0f, 1600.0f}, {1400.0f, 160.0f}, {1410.0f, 0.0f}}};

inline constexpr float kBrakingAcceleration = 3500.0f; // throttle against the motion
inline constexpr float kCoastingDeceleration = 525.0f; // no throttle, no boost
inline constexpr float kBoostAcceleration = 991.667f; // times the boost modifier
// Below this throttle the pedal counts as released (the car coasts).
inline constexpr float kThrottleDeadZone = 0.01f;

inline constexpr float kJumpImpulse = 292.0f; // uu/s at take-off
inline constexpr float kJumpHoldImpulse = 292.0f; // spread over the hold time
inline constexpr float kJumpMaxHoldSeconds = 0.2f;

// Air control: angular acceleration at full input, about the car's own axes.
inline constexpr float kAirYawAcceleration = 9.11f;
inline constexpr float kAirPitchAcceleration = 12.46f;
inline constexpr float kAirRollAcceleration = 38.34f;
// Without input on an axis, its spin dies away at this rate (1/s), so a car
// that is let go settles instead of tumbling until it lands.
inline constexpr float kAirYawDamping = 1.9f;
inline constexpr float kAirPitchDamping = 2.8f;
inline constexpr float kAirRollDamping = 4.75f;

// Ground turning: path curvature (1/uu) by forward speed, linear between the
// points, the last value above the last point.
inline constexpr std::array<CurvePoint, 6> kTurnCurvature{{{0.0f, 0.0069f}, {500.0f, 0.00398f}, {1000.0f, 0.00235f},
	{1500.0f, 0.001375f}, {1750.0f, 0.0011f}, {2300.0f, 0.00088f}}};

// On the ground the tyres pull the yaw rate towards what the steering asks
// for and pull the sideways slip to nothing, both exponentially at these rates
// (1/s). The handbrake loosens the sideways grip so the car slides.
inline constexpr float kGroundYawGrip = 12.0f;
inline constexpr float kGroundSideGrip = 20.0f;
inline constexpr float kHandbrakeSideGrip = 2.0f;

// Rotational inertia of the car body for torques added from outside, one value
// for every axis, in torque units × s² / rad: a torque τ held for one tick
// changes the angular velocity by τ × tick / inertia. The plug-in adds its
// turning torque once a tick while on the ground, with typical strengths of a
// few hundred to a few thousand; against the yaw grip above, a torque held
// steadily settles at an extra yaw rate of about τ / (inertia × yaw grip):
// 300 → 0.3 rad/s, 1000 → 1.0 rad/s, 3000 → 3.0 rad/s, next to the 2 to 2.4
// rad/s a full steer gives at speed. Noticeable at the low end, and the high
// end still stays under the angular speed cap.
inline constexpr float kBodyInertia = 80.0f;

// The car's box, at scale 1: its centre rests this high over the floor when the
// wheels touch it, and reaches this far towards a wall or the ceiling.
inline constexpr float kCarRestHeight = 17.0f;
inline constexpr float kCarHalfLength = 59.0f;
inline constexpr float kCarHalfHeight = 18.0f;

// No car moves faster than this, whatever it was given (a top speed of inf
// included): far beyond any speed the game means, and far enough below the
// largest float that the sums of a tick's steps stay finite.
inline constexpr float kFastestCarSpeed = 1e30f;

// The largest car scale the game holds: a car that size, resting on the
// floor, still has the top of its hitbox (below) under the ceiling (2044 uu).
// Beyond it the car would be pressed through the floor and the ceiling at
// once; far beyond, its figures leave single precision.
inline constexpr float kLargestCarScale = 36.0f;

// The ball.
inline constexpr float kBallRestitution = 0.6f; // normal speed kept by a bounce
inline constexpr float kBallBounceFriction = 0.2f; // tangential speed lost by a bounce
inline constexpr float kBallRollingDeceleration = 230.0f; // while rolling on the floor
inline constexpr float kBallAirDrag = 0.0305f; // speed lost per second, as a fraction
inline constexpr float kBallMaxSpeed = 6000.0f;

// The car's hitbox at scale 1, the game's common one: a box along the car's
// own axes, its centre ahead of and above the car's origin.
inline constexpr float kHitboxLength = 118.01f;
inline constexpr float kHitboxWidth = 84.2f;
inline constexpr float kHitboxHeight = 36.16f;
inline constexpr float kHitboxForwardOffset = 13.88f;
inline constexpr float kHitboxUpOffset = 20.75f;
static_assert((kCarRestHeight + kHitboxUpOffset + kHitboxHeight * 0.5f) * kLargestCarScale <= 2044.0f);

// Car and ball meeting (sim/game/README.md has the model): the ball bounces
// off the box keeping this share of the speed it came in with...
inline constexpr float kBallCarRestitution = 0.1f;
// ...and takes the game's extra impulse: along the line from the car to the
// ball, its height scaled, its part along the car's nose scaled, as strong as
// the relative speed (capped) times a factor falling with that speed.
inline constexpr float kExtraImpulseHeightScale = 0.35f;
inline constexpr float kExtraImpulseForwardScale = 0.65f;
inline constexpr float kExtraImpulseMaxSpeed = 4600.0f;
inline constexpr std::array<CurvePoint, 4> kExtraImpulseFactor{
	{{0.0f, 0.65f}, {500.0f, 0.65f}, {2300.0f, 0.55f}, {4600.0f, 0.30f}}};

} // namespace sim::game::figures
