#include "sim/game/Orientation.h"

#include <cmath>

#include "sim/game/VecMath.h"

namespace sim::game {

CarAxes axesOf(Orientation o) {
	const float sp = std::sin(o.pitch * kRadiansPerUnit), cp = std::cos(o.pitch * kRadiansPerUnit);
	const float sy = std::sin(o.yaw * kRadiansPerUnit), cy = std::cos(o.yaw * kRadiansPerUnit);
	const float sr = std::sin(o.roll * kRadiansPerUnit), cr = std::cos(o.roll * kRadiansPerUnit);
	CarAxes axes;
	axes.forward = {cp * cy, cp * sy, sp};
	// The unpitched, unrolled left and up are (-sy, cy, 0) and (0, 0, 1);
	// pitch tilts up backwards, roll then turns left and up about the nose.
	const Vec3 flatLeft{-sy, cy, 0.0f};
	const Vec3 pitchedUp{-sp * cy, -sp * sy, cp};
	axes.left = flatLeft * cr + pitchedUp * sr;
	axes.up = pitchedUp * cr - flatLeft * sr;
	return axes;
}

Orientation orientationOf(const CarAxes& axes) {
	Orientation o;
	const float noseUp = std::fmax(-1.0f, std::fmin(1.0f, axes.forward.z));
	o.pitch = std::asin(noseUp) * kUnitsPerRadian;
	const float flat = std::hypot(axes.forward.x, axes.forward.y);
	if (flat > 1e-5f) {
		o.yaw = std::atan2(axes.forward.y, axes.forward.x) * kUnitsPerRadian;
		o.roll = std::atan2(axes.left.z, axes.up.z) * kUnitsPerRadian;
	} else {
		// Nose straight up or down: the roof tells the heading.
		const float sign = axes.forward.z > 0.0f ? 1.0f : -1.0f;
		o.yaw = std::atan2(-axes.up.y * sign, -axes.up.x * sign) * kUnitsPerRadian;
		o.roll = 0.0f;
	}
	return o;
}

namespace {
Vec3 rotateVector(Vec3 v, Vec3 axis, float c, float s) {
	// Rodrigues: the part along the axis stays, the rest turns by the angle.
	return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1.0f - c));
}

Vec3 normalized(Vec3 v) {
	const float len = length(v);
	return len > 0.0f ? v * (1.0f / len) : v;
}
} // namespace

CarAxes rotateAxes(const CarAxes& axes, Vec3 rotation) {
	const float angle = length(rotation);
	if (angle <= 0.0f) {
		return axes;
	}
	const Vec3 axis = rotation * (1.0f / angle);
	const float c = std::cos(angle), s = std::sin(angle);
	CarAxes turned;
	turned.forward = normalized(rotateVector(axes.forward, axis, c, s));
	const Vec3 left = rotateVector(axes.left, axis, c, s);
	// Rounding would let the axes drift apart tick by tick; rebuild them square.
	turned.up = normalized(cross(turned.forward, left));
	turned.left = cross(turned.up, turned.forward);
	return turned;
}

float wrapUnits(float units) {
	float wrapped = std::fmod(units, 65536.0f);
	if (wrapped > 32768.0f) {
		wrapped -= 65536.0f;
	}
	if (wrapped < -32768.0f) {
		wrapped += 65536.0f;
	}
	return wrapped;
}

} // namespace sim::game
