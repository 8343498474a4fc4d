/*
 * Gathers what a car's tick needs to know about itself (its body figures, clamped size, axes, box
 * inertia and forward speed) and turns per-unit-mass impulses into changes of velocity and spin.
 * Vectors are moved into the car's forward, left and up axes, divided by the inertia on each axis,
 * and moved back to world axes.
 */
#include "sim/game/car/CarTick.h"

#include <algorithm>
#include <cmath>

#include "sim/game/VecMath.h"

namespace sim::game::car {

namespace {
Vec3 toCar(const CarAxes& axes, Vec3 v) {
	return {dot(v, axes.forward), dot(v, axes.left), dot(v, axes.up)};
}
// Undoes toCar only while the three axes are orthonormal.
Vec3 toWorld(const CarAxes& axes, Vec3 v) {
	return axes.forward * v.x + axes.left * v.y + axes.up * v.z;
}
} // namespace

CarTick::CarTick(CarState& state, const Rules& gameRules)
	: car(state), rules(gameRules), body(bodyOf(state)), scale(sizeOf(state)), axes(axesOf(state.orientation)),
	  inertia(inertiaOf(state)), forwardSpeed(dot(state.velocity, axes.forward)), throttle(state.controls.throttle) {}

float sizeOf(const CarState& car) {
	return std::clamp(std::fabs(car.scale), figures::kSmallestBodyScale, figures::kLargestBodyScale);
}

const figures::Body& bodyOf(const CarState& car) {
	const std::size_t i = static_cast<std::size_t>(car.body);
	// A negative body index also falls back to the first body, since it becomes a huge unsigned
	// value.
	return i < figures::kBodies.size() ? figures::kBodies[i] : figures::kBodies[0];
}

Vec3 inertiaOf(const CarState& car) {
	const figures::Body& b = bodyOf(car);
	const float s = sizeOf(car);
	const float l = b.inertiaLength * s, w = b.inertiaWidth * s, h = b.inertiaHeight * s;
	// Solid box per unit of mass: for l=4, w=h=2 this gives about (0.67, 1.67, 1.67).
	return {(w * w + h * h) / 12.0f, (l * l + h * h) / 12.0f, (l * l + w * w) / 12.0f};
}

Vec3 spinFrom(const CarTick& tick, Vec3 angularImpulse) {
	const Vec3 local = toCar(tick.axes, angularImpulse);
	return toWorld(tick.axes, {local.x / tick.inertia.x, local.y / tick.inertia.y, local.z / tick.inertia.z});
}

void push(CarTick& tick, Vec3 offset, Vec3 dv) {
	tick.car.velocity += dv;
	tick.car.angularVelocity += spinFrom(tick, cross(offset, dv));
}

float responseAlong(const CarTick& tick, Vec3 offset, Vec3 dir) {
	const Vec3 c = toCar(tick.axes, cross(offset, dir));
	// At the centre of mass the cross product is zero, so the response is exactly 1.
	return 1.0f + c.x * c.x / tick.inertia.x + c.y * c.y / tick.inertia.y + c.z * c.z / tick.inertia.z;
}

CarControls sanitizedControls(const CarControls& controls) {
	// Infinities clamp to ±1 through fmin and fmax.
	auto axis = [](float value) { return std::isnan(value) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, value)); };
	CarControls clean = controls;
	clean.throttle = axis(controls.throttle);
	clean.steer = axis(controls.steer);
	clean.pitch = axis(controls.pitch);
	clean.yaw = axis(controls.yaw);
	clean.roll = axis(controls.roll);
	return clean;
}

} // namespace sim::game::car
