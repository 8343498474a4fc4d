#pragma once
#include <cmath>

#include "sim/game/GameState.h"

// The few vector operations the game's update steps need.
namespace sim::game {

inline Vec3 operator+(Vec3 a, Vec3 b) {
	return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
	return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a) {
	return a * s;
}
inline Vec3& operator+=(Vec3& a, Vec3 b) {
	return a = a + b;
}
inline Vec3& operator-=(Vec3& a, Vec3 b) {
	return a = a - b;
}
inline Vec3& operator*=(Vec3& a, float s) {
	return a = a * s;
}

inline float dot(Vec3 a, Vec3 b) {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
	return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The largest of the components' sizes.
inline float largestComponent(Vec3 a) {
	return std::fmax(std::fabs(a.x), std::fmax(std::fabs(a.y), std::fabs(a.z)));
}
inline Vec3 operator-(Vec3 a) {
	return {-a.x, -a.y, -a.z};
}
inline bool isFinite(Vec3 a) {
	return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
inline float length(Vec3 a) {
	const float squared = dot(a, a);
	if (!std::isinf(squared) || !isFinite(a)) {
		return std::sqrt(squared);
	}
	// The squares of a finite vector overflowed (components beyond about
	// 1e19): measured scaled down, so a long vector is long, not infinite.
	// Every other vector takes the plain sum, to the last bit.
	const float largest = largestComponent(a);
	return largest * std::sqrt(dot(a * (1.0f / largest), a * (1.0f / largest)));
}

// v at length 1; a zero vector stays zero.
inline Vec3 normalized(Vec3 v) {
	const float len = length(v);
	return len > 0.0f ? v * (1.0f / len) : v;
}

// Shortens v to at most maxLength; a non-positive limit stops it.
inline Vec3 limitLength(Vec3 v, float maxLength) {
	float len = length(v);
	if (len <= maxLength) {
		return v;
	}
	if (maxLength <= 0.0f) {
		return {};
	}
	if (std::isinf(len) && isFinite(v)) {
		// Longer than any float: shortened along its direction, which a
		// factor of maxLength / infinity would turn into a stop.
		v *= 1.0f / largestComponent(v);
		len = length(v);
	}
	return v * (maxLength / len);
}

} // namespace sim::game
