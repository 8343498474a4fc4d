#pragma once

// Settings hold speeds in game units per second; the page shows km/h. The
// conversion is single precision with the float nearest to 0.036, so 2300
// reads as 82.799995 exactly as players have always seen it.
inline constexpr float kKmhPerUnitPerSecond = 0.036f;

inline float speedInKmh(int unitsPerSecond) {
	return static_cast<float>(unitsPerSecond) * kKmhPerUnitPerSecond;
}
