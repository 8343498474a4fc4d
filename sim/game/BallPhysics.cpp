#include <cmath>

#include "sim/game/Arena.h"
#include "sim/game/BallSteps.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {
// A ball meeting a surface slower than this stops bouncing and rests against
// it; otherwise gravity would have it hop for ever in ever smaller hops.
float restingSpeed(const Rules& rules, float dt) {
	return 2.0f * std::fabs(rules.gravity) * dt + 1.0f;
}

// Bounces the ball off the surfaces at ±limit of one axis. Returns true when
// the ball lies against one of them without bouncing.
bool bounceWithin(float& position, float& velocity, Vec3& velocityVector, float limit, float settle) {
	const bool beyondHigh = position > limit && velocity > 0.0f;
	const bool beyondLow = position < -limit && velocity < 0.0f;
	if (position > limit) {
		position = limit;
	}
	if (position < -limit) {
		position = -limit;
	}
	if (!beyondHigh && !beyondLow) {
		return false;
	}
	if (std::fabs(velocity) <= settle) {
		velocity = 0.0f;
		return true;
	}
	// The part along the surface loses some speed to the rub; the normal
	// part comes back weaker.
	const float normal = velocity;
	velocityVector *= 1.0f - figures::kBallBounceFriction;
	velocity = -normal * figures::kBallRestitution;
	return false;
}
} // namespace

void stepBall(BallState& ball, const Rules& rules, float dt) {
	const float settle = restingSpeed(rules, dt);
	ball.velocity.z += rules.gravity * dt;
	ball.velocity *= 1.0f - figures::kBallAirDrag * dt;
	ball.velocity = limitLength(ball.velocity, figures::kBallMaxSpeed);
	const float wasAtY = ball.location.y;
	ball.location += ball.velocity * dt;

	const float r = Arena::kBallRadius;
	// Past the back wall's plane only through a goal's opening: a ball that
	// was already in the goal's mouth, or has its centre inside the opening,
	// flies on, kept between the posts and under the crossbar.
	const bool inMouth = std::fabs(ball.location.y) > Arena::kWallY - r
		&& (std::fabs(wasAtY) > Arena::kWallY - r
			|| (std::fabs(ball.location.x) <= Arena::kGoalWidth * 0.5f - r
				&& ball.location.z <= Arena::kGoalHeight - r));
	const float sideLimit = inMouth ? Arena::kGoalWidth * 0.5f : Arena::kWallX;
	const float ceiling = inMouth ? Arena::kGoalHeight : Arena::kCeilingZ;
	bounceWithin(ball.location.x, ball.velocity.x, ball.velocity, sideLimit - r, settle);
	if (!inMouth) {
		bounceWithin(ball.location.y, ball.velocity.y, ball.velocity, Arena::kWallY - r, settle);
	}
	// The floor and ceiling (or crossbar) are at 0 and `ceiling`, so bounce the
	// height measured from the middle between them.
	const float middle = ceiling * 0.5f;
	float height = ball.location.z - middle;
	const bool resting = bounceWithin(height, ball.velocity.z, ball.velocity, middle - r, settle);
	ball.location.z = height + middle;
	if (resting) {
		// Rolling: the floor (or the ceiling, when gravity points up) slows it.
		Vec3 flat{ball.velocity.x, ball.velocity.y, 0.0f};
		const float speed = length(flat);
		const float slowed = std::fmax(speed - figures::kBallRollingDeceleration * dt, 0.0f);
		flat = speed > 0.0f ? flat * (slowed / speed) : flat;
		ball.velocity.x = flat.x;
		ball.velocity.y = flat.y;
	}
}

} // namespace sim::game
