#pragma once
#include "src/carcontrol/CarControlState.h"
#include "src/carcontrol/KeyBinding.h"
#include "src/carcontrol/LocalCarSnapshot.h"
#include "src/settings/SettingsMirror.h"

class CVarManagerWrapper;
class GameWrapper;

// The six steps of the vehicle-input tick, in the order the tick runs them.
// Each makes its own entry test on the settings, reads the local car through
// the tick's snapshot (so every step sees the velocity the steps before it
// left) and takes only the host calls it makes itself.
void applyTurningTorque(LocalCarSnapshot& car, const SettingsMirror& settings, CarControlState& state);
void applyBaseSpeed(LocalCarSnapshot& car, const SettingsMirror& settings);
void applyAutoAcceleration(
	LocalCarSnapshot& car, SettingsMirror& settings, CarControlState& state, CVarManagerWrapper& console);
void applyBrakingForce(LocalCarSnapshot& car, const SettingsMirror& settings);
void applyManualTransmission(LocalCarSnapshot& car, const SettingsMirror& settings, CarControlState& state,
	KeyBindings& keys, const ShiftKeys& shiftKeys, GameWrapper& game);
void applyDynamicGravity(
	LocalCarSnapshot& car, const SettingsMirror& settings, CarControlState& state, CVarManagerWrapper& console);
