#include "src/carcontrol/VehicleInputTick.h"

#include "src/carcontrol/FeatureSteps.h"
#include "src/host/wrappers/GameWrapper.h"

std::optional<CarWrapper> usableLocalCar(GameWrapper& game) {
	const CarWrapper car = game.GetLocalCar();
	if (car.IsNull()) {
		return std::nullopt;
	}
	if (!game.IsInGame()) {
		return std::nullopt;
	}
	if (game.IsInOnlineGame()) {
		return std::nullopt;
	}
	return car;
}

// The event names no car: whichever car the game is processing, the steps
// act on the local car, through the handle the test took.
void runVehicleInputTick(GameWrapper& game, CVarManagerWrapper& console, SettingsMirror& settings,
	CarControlState& state, KeyBindings& keys, const ShiftKeys& shiftKeys) {
	if (!loadRelaxed(settings.pluginEnabled)) {
		return;
	}
	const std::optional<CarWrapper> usable = usableLocalCar(game);
	if (!usable) {
		return;
	}
	LocalCarSnapshot car(*usable);
	// Each step makes its own entry test on the settings.
	applyTurningTorque(car, settings, state);
	applyBaseSpeed(car, settings);
	applyAutoAcceleration(car, settings, state, console);
	applyBrakingForce(car, settings);
	applyManualTransmission(car, settings, state, keys, shiftKeys, game);
	applyDynamicGravity(car, settings, state, console);
}
