/*
 * Builds the console command texts for gravity, top speed and boost: a fixed prefix, then the
 * value as decimal text. Gravity can also be written into a caller's string.
 */
#include "src/settings/RuleCommands.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kGravityPrefix = "sv_soccar_gravity ";

void writeWithInteger(std::string& text, std::string_view prefix, std::int32_t value) {
	// Sixteen characters hold any int32, which needs at most 11 with its sign.
	char digits[16];
	const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
	// Assign replaces any earlier text; for example, -650 gives "sv_soccar_gravity -650".
	text.assign(prefix);
	text.append(digits, end);
}

} // namespace

std::string gravityCommand(std::int32_t value) {
	std::string text;
	writeGravityCommand(text, value);
	return text;
}

void writeGravityCommand(std::string& text, std::int32_t value) {
	writeWithInteger(text, kGravityPrefix, value);
}

std::string topSpeedCommand(bool infinite, std::int32_t speed) {
	if (infinite) {
		return "sv_freeplay_maxspeed inf";
	}
	std::string text;
	writeWithInteger(text, "sv_freeplay_maxspeed ", speed);
	return text;
}

std::string boostCommand(float modifier) {
	// The largest float takes 39 digits before the point.
	char value[64];
	std::snprintf(value, sizeof value, "%f", static_cast<double>(modifier));
	return std::string("sv_soccar_boostmodifier ") + value;
}
