#pragma once
#include <cmath>

// Angle functions worked in double and rounded once to float, where the
// float ones of the C libraries of Linux and Windows were seen to differ in
// the last bit (a car's pitch on a climb, a front wheel's steering angle):
// over a long drive that bit takes the car along another path. The double
// ones differ, if at all, far below a float's last bit, so both systems
// play the same game bit for bit.
namespace sim::game {

inline float sinOf(float x) {
	return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float cosOf(float x) {
	return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float asinOf(float x) {
	return static_cast<float>(std::asin(static_cast<double>(x)));
}

} // namespace sim::game
