#pragma once

class Brantel;
class CVarWrapper;

// Rule selectors of Brantel::applyGameRules.
inline constexpr int kAllRules = -1;
inline constexpr int kAllRulesButCarScale = 0;
inline constexpr int kTopSpeedRule = 1;
inline constexpr int kBoostRule = 2;
inline constexpr int kGravityRule = 3;
inline constexpr int kAngularSpeedRule = 4;

// Hands applyGameRules(selector) to the game thread.
void scheduleGameRules(Brantel& plugin, int selector);

// After the plug-in is switched on or off: the rules, then the car back to
// its normal size if it was scaled.
void runEnableFollowUp(Brantel& plugin);

// After the car scale changed: respawn so that the next player-data event
// applies the new scale.
void runCarScaleFollowUp(Brantel& plugin);

// The handler of the dynamic-gravity switch: sends the base gravity at once
// when switched on, puts the fixed gravity back when switched off.
void toggleDynamicGravity(Brantel& plugin, const CVarWrapper& variable);

// Hooked to the game setting the player's data (spawns): re-applies every rule.
void onPlayerData(Brantel& plugin);
