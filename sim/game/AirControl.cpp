#include <cmath>

#include "sim/game/CarSteps.h"
#include "sim/game/DrivingFigures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"

namespace sim::game {

namespace {
// Spin about `axis` speeds up with the input and, as far as the input lets
// go, dies away.
void controlAxis(Vec3& angularVelocity, Vec3 axis, float input, float acceleration, float damping, float dt) {
	const float spin = dot(angularVelocity, axis);
	const float change = input * acceleration * dt - spin * damping * (1.0f - std::fabs(input)) * dt;
	angularVelocity += axis * change;
}
} // namespace

void controlInAir(CarState& car, float dt) {
	const CarControls& controls = car.controls;
	const CarAxes axes = axesOf(Orientation{car.pitch, car.yaw, car.roll});
	// Nose up turns about the right-hand axis, which is minus the left one.
	const Vec3 right = axes.left * -1.0f;
	controlAxis(car.angularVelocity, axes.up, controls.yaw, figures::kAirYawAcceleration, figures::kAirYawDamping, dt);
	controlAxis(car.angularVelocity, right, controls.pitch, figures::kAirPitchAcceleration, figures::kAirPitchDamping,
		dt);
	controlAxis(car.angularVelocity, axes.forward, controls.roll, figures::kAirRollAcceleration,
		figures::kAirRollDamping, dt);
	limitAngularSpeed(car);

	const Orientation turned = orientationOf(rotateAxes(axes, car.angularVelocity * dt));
	car.pitch = turned.pitch;
	car.yaw = turned.yaw;
	car.roll = turned.roll;
}

} // namespace sim::game
