#pragma once
#include <cstdint>
#include <string>

// The console commands that set the game's rules: a fixed prefix ending in a
// space, then the value.

// "sv_soccar_gravity " and a signed decimal integer.
std::string gravityCommand(std::int32_t value);
// The same text written into text, whose buffer is kept: dynamic gravity
// sends one every airborne tick.
void writeGravityCommand(std::string& text, std::int32_t value);
// "sv_freeplay_maxspeed " and "inf" or a decimal integer.
std::string topSpeedCommand(bool infinite, std::int32_t speed);
// "sv_soccar_boostmodifier " and the value with six decimals.
std::string boostCommand(float modifier);
