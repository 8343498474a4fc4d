/*
 * Runs the ball's own rules around the engine step: drag on the velocity before it, the state
 * copied into the rigid body and back out after, gravity switched off for a ball with no motion at
 * all, and speed and spin capped at the end. load has to come before the step and read after it,
 * because read overwrites location, velocity and spin from the body.
 */
#include "sim/game/ball/BallSteps.h"

#include <cmath>

#include "sim/game/VecMath.h"

namespace sim::game::ball {

void beforeStep(BallState& ball) {
	// The per-second factor raised to the tick's length, so that a second of ticks compounds to
	// the per-second figure. It is static and computed on the first call only, so it holds one
	// tick length for the whole run.
	static const float dragPerTick = std::pow(figures::kBallDragPerSecond, figures::kTickSeconds);
	ball.velocity *= dragPerTick;
}

void load(const BallState& ball, btRigidBody& body) {
	btTransform where;
	where.setIdentity();
	where.setOrigin(engine::toEngine(ball.location));
	body.setWorldTransform(where);
	// Setting the interpolation transform too means the body keeps nothing of its place from
	// before the load.
	body.setInterpolationWorldTransform(where);
	body.setLinearVelocity(engine::toEngine(ball.velocity));
	body.setAngularVelocity(engine::toBullet(ball.angularVelocity));
}

void read(BallState& ball, const btRigidBody& body) {
	ball.location = engine::fromEngine(body.getWorldTransform().getOrigin());
	ball.velocity = engine::fromEngine(body.getLinearVelocity());
	ball.angularVelocity = engine::fromBullet(body.getAngularVelocity());
}

void fallOrSleep(const BallState& ball, btRigidBody& body, const btVector3& gravity) {
	// The comparison is exact: any nonzero component, however small, keeps gravity on.
	const bool still = ball.velocity.x == 0.0f && ball.velocity.y == 0.0f && ball.velocity.z == 0.0f
		&& ball.angularVelocity.x == 0.0f && ball.angularVelocity.y == 0.0f && ball.angularVelocity.z == 0.0f;
	const btVector3 wanted = still ? btVector3(0.0f, 0.0f, 0.0f) : gravity;
	if (body.getGravity() != wanted) {
		body.setGravity(wanted);
	}
}

void limit(BallState& ball) {
	ball.velocity = limitLength(ball.velocity, figures::kBallMaxSpeed);
	ball.angularVelocity = limitLength(ball.angularVelocity, figures::kBallMaxAngularSpeed);
}

} // namespace sim::game::ball
