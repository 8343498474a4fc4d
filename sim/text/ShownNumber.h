#pragma once
#include <cmath>

namespace sim {

// The value to print with `decimals` places so that it never reads "-0": a
// negative value that rounds to zero there is shown as 0.
inline double shownNumber(double value, int decimals) {
	const double half = 0.5 * std::pow(10.0, -decimals);
	return std::fabs(value) < half ? 0.0 : value;
}

} // namespace sim
