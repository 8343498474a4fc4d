#pragma once
#include <array>
#include <cstddef>

#include "sim/game/DrivingFigures.h"

namespace sim::game {

// Reads a piecewise-linear curve: the first value below the first point, the
// last value above the last one, straight lines in between.
template <std::size_t N>
float sampleCurve(const std::array<figures::CurvePoint, N>& curve, float at) {
	if (at <= curve.front().speed) {
		return curve.front().value;
	}
	for (std::size_t i = 1; i < N; ++i) {
		if (at < curve[i].speed) {
			const figures::CurvePoint& a = curve[i - 1];
			const figures::CurvePoint& b = curve[i];
			const float along = (at - a.speed) / (b.speed - a.speed);
			return a.value + (b.value - a.value) * along;
		}
	}
	return curve.back().value;
}

} // namespace sim::game
