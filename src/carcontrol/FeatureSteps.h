#pragma once
#include "Brantel.h"

// The six steps of the vehicle-input tick, in the order the tick runs them.
// Each reads the local car afresh through its own handle, so every step sees
// the velocity the steps before it left.
void applyTurningTorque(Brantel& plugin);
void applyBaseSpeed(Brantel& plugin);
void applyAutoAcceleration(Brantel& plugin);
void applyBrakingForce(Brantel& plugin);
void applyManualTransmission(Brantel& plugin);
void applyDynamicGravity(Brantel& plugin);

// A fresh handle for one reading or one change of the local car.
inline CarWrapper localCar(Brantel& plugin) {
	return plugin.gameWrapper->GetLocalCar();
}
