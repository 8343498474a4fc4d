#include "sim/game/Orientation.h"

#include <cmath>

#include "sim/game/Trig.h"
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
	o.pitch = asinOf(noseUp) * kUnitsPerRadian;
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

Vec3 forwardOf(Quat q) {
	const float w = q.w, x = q.x, y = q.y, z = q.z;
	return {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
}

CarAxes axesOf(Quat q) {
	const float w = q.w, x = q.x, y = q.y, z = q.z;
	CarAxes axes;
	axes.forward = forwardOf(q);
	axes.left = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
	axes.up = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
	return axes;
}

Quat quatOf(const CarAxes& axes) {
	// From the largest of the four squares, so that nothing is divided by a
	// number near zero.
	const Vec3 f = axes.forward, l = axes.left, u = axes.up;
	const float trace = f.x + l.y + u.z;
	Quat q;
	if (trace > 0.0f) {
		const float s = std::sqrt(trace + 1.0f) * 2.0f;
		q = {0.25f * s, (l.z - u.y) / s, (u.x - f.z) / s, (f.y - l.x) / s};
	} else if (f.x > l.y && f.x > u.z) {
		const float s = std::sqrt(1.0f + f.x - l.y - u.z) * 2.0f;
		q = {(l.z - u.y) / s, 0.25f * s, (l.x + f.y) / s, (u.x + f.z) / s};
	} else if (l.y > u.z) {
		const float s = std::sqrt(1.0f + l.y - f.x - u.z) * 2.0f;
		q = {(u.x - f.z) / s, (l.x + f.y) / s, 0.25f * s, (u.y + l.z) / s};
	} else {
		const float s = std::sqrt(1.0f + u.z - f.x - l.y) * 2.0f;
		q = {(f.y - l.x) / s, (u.x + f.z) / s, (u.y + l.z) / s, 0.25f * s};
	}
	const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
	return {q.w / n, q.x / n, q.y / n, q.z / n};
}

bool rotationShown(const CarState& car) {
	// NaN (nothing shown yet) never compares equal.
	return car.pitch == car.shownRotation.pitch && car.yaw == car.shownRotation.yaw
		&& car.roll == car.shownRotation.roll;
}

CarAxes carAxes(const CarState& car) {
	return rotationShown(car) ? axesOf(car.orientation) : axesOf(Orientation{car.pitch, car.yaw, car.roll});
}

Vec3 carForward(const CarState& car) {
	return rotationShown(car) ? forwardOf(car.orientation) : axesOf(Orientation{car.pitch, car.yaw, car.roll}).forward;
}

void takeRotation(CarState& car) {
	if (!rotationShown(car)) {
		car.orientation = quatOf(axesOf(Orientation{car.pitch, car.yaw, car.roll}));
	}
}

void showRotation(CarState& car) {
	const Orientation o = orientationOf(axesOf(car.orientation));
	car.pitch = o.pitch;
	car.yaw = o.yaw;
	car.roll = o.roll;
	car.shownRotation = {o.pitch, o.yaw, o.roll};
}

} // namespace sim::game
