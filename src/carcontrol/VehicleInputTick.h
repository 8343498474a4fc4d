#pragma once
#include <optional>

#include "src/carcontrol/CarControlState.h"
#include "src/carcontrol/KeyBinding.h"
#include "src/host/wrappers/CarWrapper.h"
#include "src/settings/SettingsMirror.h"

class CVarManagerWrapper;
class GameWrapper;

// The local car, when it exists, the player is in a game and the game is not
// online (tested in that order, stopping at the first that fails).
std::optional<CarWrapper> usableLocalCar(GameWrapper& game);

// The vehicle-input tick: with the plug-in on and the local car usable, the
// six car-control steps on the local car, in their fixed order.
void runVehicleInputTick(GameWrapper& game, CVarManagerWrapper& console, SettingsMirror& settings,
	CarControlState& state, KeyBindings& keys, const ShiftKeys& shiftKeys);
