#pragma once
#include <cstdint>

class CVarManagerWrapper;
class GameWrapper;
struct SettingsMirror;

// Rule selectors of Brantel::applyGameRules.
inline constexpr int kAllRules = -1;
inline constexpr int kAllRulesButCarScale = 0;
inline constexpr int kTopSpeedRule = 1;
inline constexpr int kBoostRule = 2;
inline constexpr int kGravityRule = 3;
inline constexpr int kAngularSpeedRule = 4;

// The game's own car scale, put back when the plug-in is switched off.
inline constexpr float kBuiltInCarScale = 1.0f;
// Dynamic gravity always starts from this magnitude, not from the setting.
inline constexpr std::int32_t kDynamicGravityBase = 650;

// Top speed, boost strength, gravity, car scale and angular speed as the
// selector says (-1 all, 0 all but car scale, 1..4 one each), from the
// settings when the plug-in is on, else the game's own values. The caller
// has found the local car usable. Game thread only.
void applyRules(int selector, const SettingsMirror& settings, CVarManagerWrapper& console, GameWrapper& game);

// The gravity the game gets: the magnitude, negated when inverted.
std::int32_t signedGravity(std::int32_t magnitude, bool inverted);
