#include "Brantel.h"
#include "carcontrol/FeatureSteps.h"
#include "settings/SettingsMirror.h"

bool Brantel::localCarUsable() {
	const CarWrapper car = gameWrapper->GetLocalCar();
	if (car.IsNull()) {
		return false;
	}
	if (!gameWrapper->IsInGame()) {
		return false;
	}
	return !gameWrapper->IsInOnlineGame();
}

// The event names no car: whichever car the game is processing, the steps
// act on the local car.
void Brantel::onSetVehicleInput(std::string) {
	if (!loadRelaxed(pluginEnabled) || !localCarUsable()) {
		return;
	}
	// Each step makes its own entry test on the settings.
	applyTurningTorque(*this);
	applyBaseSpeed(*this);
	applyAutoAcceleration(*this);
	applyBrakingForce(*this);
	applyManualTransmission(*this);
	applyDynamicGravity(*this);
}
