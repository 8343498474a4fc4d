#pragma once
#include <cmath>

#include "src/host/wrappers/WrapperStructs.h"

// Single precision, in the written order: the traces compare floats exactly.

inline float lengthOf(const Vector& v) {
	return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

inline Vector scaledBy(const Vector& v, float factor) {
	return Vector{v.X * factor, v.Y * factor, v.Z * factor};
}

inline Vector dividedBy(const Vector& v, float divisor) {
	return Vector{v.X / divisor, v.Y / divisor, v.Z / divisor};
}

// The gain that fades from a tenth of itself at standstill to nothing at the
// limit: (1 - s / L) / 10, never below 0.
inline float fadingGain(float speed, float limit) {
	const float gain = (1.0f - speed / limit) / 10.0f;
	return gain > 0.0f ? gain : 0.0f;
}
