#include "settings/GameCommands.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// One allocation for the whole text: dynamic gravity sends a command every
// airborne tick.
std::string withInteger(std::string_view prefix, std::int32_t value) {
	char text[48];
	std::memcpy(text, prefix.data(), prefix.size());
	const auto end = std::to_chars(text + prefix.size(), text + sizeof text, value).ptr;
	return std::string(text, static_cast<std::size_t>(end - text));
}

} // namespace

std::string gravityCommand(std::int32_t value) {
	return withInteger("sv_soccar_gravity ", value);
}

std::string topSpeedCommand(bool infinite, std::int32_t speed) {
	if (infinite) {
		return "sv_freeplay_maxspeed inf";
	}
	return withInteger("sv_freeplay_maxspeed ", speed);
}

std::string boostCommand(float modifier) {
	// The largest float takes 39 digits before the point.
	char value[64];
	std::snprintf(value, sizeof value, "%f", static_cast<double>(modifier));
	return std::string("sv_soccar_boostmodifier ") + value;
}
