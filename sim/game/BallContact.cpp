#include <cmath>

#include "sim/game/Arena.h"
#include "sim/game/BallSteps.h"
#include "sim/game/Curves.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {

struct Hitbox {
	Vec3 centre;
	CarAxes axes;
	Vec3 half; // along forward, left, up
};

Hitbox hitboxOf(const CarState& car) {
	const float size = std::fabs(car.scale);
	Hitbox box;
	box.axes = axesOf(Orientation{car.pitch, car.yaw, car.roll});
	box.centre = car.location + box.axes.forward * (figures::kHitboxForwardOffset * size)
		+ box.axes.up * (figures::kHitboxUpOffset * size);
	box.half = {figures::kHitboxLength * 0.5f * size, figures::kHitboxWidth * 0.5f * size,
		figures::kHitboxHeight * 0.5f * size};
	return box;
}

Vec3 toWorld(const Hitbox& box, Vec3 local) {
	return box.centre + box.axes.forward * local.x + box.axes.left * local.y + box.axes.up * local.z;
}

struct Contact {
	Vec3 point; // on the box's surface, world
	Vec3 normal; // from the box towards the ball's centre
	float distance = 0.0f; // from the point to the ball's centre; negative with the centre inside the box
};

// The point of the box nearest to the ball's centre.
Contact nearestContact(const Hitbox& box, Vec3 centre) {
	const Vec3 d = centre - box.centre;
	const Vec3 local{dot(d, box.axes.forward), dot(d, box.axes.left), dot(d, box.axes.up)};
	const Vec3 clamped{std::fmax(-box.half.x, std::fmin(box.half.x, local.x)),
		std::fmax(-box.half.y, std::fmin(box.half.y, local.y)), std::fmax(-box.half.z, std::fmin(box.half.z, local.z))};
	const Vec3 outside = local - clamped;
	const float gap = length(outside);
	Contact contact;
	if (gap > 0.0f) {
		contact.point = toWorld(box, clamped);
		contact.normal = (centre - contact.point) * (1.0f / gap);
		contact.distance = gap;
		return contact;
	}
	// The centre is inside: out through the nearest face.
	const float depths[3] = {box.half.x - std::fabs(local.x), box.half.y - std::fabs(local.y),
		box.half.z - std::fabs(local.z)};
	int axis = 0;
	if (depths[1] < depths[axis]) {
		axis = 1;
	}
	if (depths[2] < depths[axis]) {
		axis = 2;
	}
	const Vec3 axes[3] = {box.axes.forward, box.axes.left, box.axes.up};
	const float along[3] = {local.x, local.y, local.z};
	const float side = along[axis] < 0.0f ? -1.0f : 1.0f;
	contact.normal = axes[axis] * side;
	contact.point = centre + contact.normal * depths[axis];
	contact.distance = -depths[axis];
	return contact;
}

// Every point of the hitbox lies within this distance of the car's location
// at scale 1: at most the offset of the box's centre plus its half diagonal,
// a + b, which is at most sqrt(2 (a² + b²)).
constexpr float kHitboxReach = 112.0f;
constexpr float kHitboxOffsetSquared =
	figures::kHitboxForwardOffset * figures::kHitboxForwardOffset + figures::kHitboxUpOffset * figures::kHitboxUpOffset;
constexpr float kHitboxHalfDiagonalSquared = 0.25f
	* (figures::kHitboxLength * figures::kHitboxLength + figures::kHitboxWidth * figures::kHitboxWidth
		+ figures::kHitboxHeight * figures::kHitboxHeight);
static_assert(kHitboxReach * kHitboxReach >= 2.0f * (kHitboxOffsetSquared + kHitboxHalfDiagonalSquared));

// Whether the ball is surely too far from the car to touch it, told without
// the trigonometry of the box's axes. A NaN is never far.
bool surelyApart(const CarState& car, const BallState& ball) {
	const Vec3 d = ball.location - car.location;
	// A margin well above the rounding of the exact test.
	const float reach = (kHitboxReach * std::fabs(car.scale) + Arena::kBallRadius) * 1.01f + 1.0f;
	return d.x * d.x + d.y * d.y + d.z * d.z > reach * reach;
}

} // namespace

bool touches(const CarState& car, const BallState& ball) {
	return nearestContact(hitboxOf(car), ball.location).distance < Arena::kBallRadius;
}

bool bounceOffCar(BallState& ball, const CarState& car) {
	// Most ticks the ball is nowhere near the car.
	if (surelyApart(car, ball)) {
		return false;
	}
	const Hitbox box = hitboxOf(car);
	const Contact contact = nearestContact(box, ball.location);
	if (contact.distance >= Arena::kBallRadius) {
		return false;
	}

	ball.location = contact.point + contact.normal * Arena::kBallRadius;
	// How fast the car's surface moves where they touch, spin included.
	const Vec3 surfaceVelocity = car.velocity + cross(car.angularVelocity, contact.point - car.location);
	const float closing = dot(ball.velocity - surfaceVelocity, contact.normal);
	if (closing >= 0.0f) {
		return true; // already parting: only kept out of the box
	}

	const float relativeSpeed = std::fmin(length(ball.velocity - car.velocity), figures::kExtraImpulseMaxSpeed);
	ball.velocity -= contact.normal * ((1.0f + figures::kBallCarRestitution) * closing);

	Vec3 direction = ball.location - car.location;
	direction.z *= figures::kExtraImpulseHeightScale;
	direction -= box.axes.forward * ((1.0f - figures::kExtraImpulseForwardScale) * dot(direction, box.axes.forward));
	const float directionLength = length(direction);
	if (directionLength > 0.0f) {
		const float strength = relativeSpeed * sampleCurve(figures::kExtraImpulseFactor, relativeSpeed);
		ball.velocity += direction * (strength / directionLength);
	}
	ball.velocity = limitLength(ball.velocity, figures::kBallMaxSpeed);
	return true;
}

int scoringTeam(const BallState& ball) {
	const float past = Arena::kWallY + Arena::kBallRadius;
	if (ball.location.y < -past) {
		return 1;
	}
	if (ball.location.y > past) {
		return 0;
	}
	return -1;
}

} // namespace sim::game
