#include "src/settings/Int32Saturation.h"

#include <cmath>

std::int32_t roundToInt32(float value) {
	if (std::isnan(value)) {
		return 0;
	}
	const float rounded = std::round(value);
	// 2^31 is the first float past the top; every float below it converts exactly.
	if (rounded >= 2147483648.0f) {
		return std::numeric_limits<std::int32_t>::max();
	}
	if (rounded < -2147483648.0f) {
		return std::numeric_limits<std::int32_t>::min();
	}
	return static_cast<std::int32_t>(rounded);
}
