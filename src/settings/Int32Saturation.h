#pragma once
#include <cstdint>
#include <limits>

// Speeds, gravities and targets are 32-bit in the settings and the game
// commands; a result past that range is held at the nearest end instead of
// wrapping (or, for a float, being undefined).
inline std::int32_t saturateToInt32(std::int64_t value) {
	constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
	constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
	return static_cast<std::int32_t>(value < lowest ? lowest : (value > highest ? highest : value));
}

// The nearest integer, halves away from zero; NaN gives 0.
std::int32_t roundToInt32(float value);
