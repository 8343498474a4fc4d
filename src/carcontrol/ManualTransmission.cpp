#include <cmath>
#include <cstdlib>

#include "carcontrol/FeatureSteps.h"
#include "carcontrol/MotionPredicates.h"
#include "carcontrol/RuntimeState.h"
#include "carcontrol/VelocityMath.h"
#include "settings/SettingsMirror.h"

namespace {

constexpr int kHighestGear = 8;
// Over a gear's top speed the car loses a tenth of its speed each tick.
constexpr float kOverTopSpeedDivisor = 1.1f;

bool isPressed(const KeyBinding* key) {
	return key != nullptr && key->pressed;
}

// A 0 entry ends the gear list: no gear from it on can be reached.
void shiftDown() {
	const int gear = loadRelaxed(currentGear);
	if (gear > -kHighestGear && (gear > 0 || loadRelaxed(manualTransmissionGears[std::abs(gear)]) != 0)) {
		storeRelaxed(currentGear, gear - 1);
	}
}

void shiftUp() {
	const int gear = loadRelaxed(currentGear);
	if (gear < kHighestGear && (gear <= 0 || loadRelaxed(manualTransmissionGears[gear]) != 0)) {
		storeRelaxed(currentGear, gear + 1);
	}
}

void pollKeys(Brantel& plugin) {
	for (auto& entry : plugin.keyBindings) {
		KeyBinding& key = entry.second;
		if (key.nameIndex > 0) {
			key.pressed = plugin.gameWrapper->IsKeyPressed(key.nameIndex);
		}
	}
}

// Each press shifts once: the latch holds until every shift key is up.
void shift(Brantel& plugin) {
	const bool down = isPressed(plugin.shiftDownKey) || isPressed(plugin.shiftDownPadKey);
	const bool latched = loadRelaxed(gearShiftLatched);
	if (down && !latched) {
		shiftDown();
		storeRelaxed(gearShiftLatched, true);
		return;
	}
	const bool up = isPressed(plugin.shiftUpKey) || isPressed(plugin.shiftUpPadKey);
	if (up && !latched) {
		shiftUp();
		storeRelaxed(gearShiftLatched, true);
		return;
	}
	if (!down && !up) {
		storeRelaxed(gearShiftLatched, false);
	}
}

// In gear and accelerating with the motion: extra speed fading towards the
// gear's top speed, and a brake above it.
void shapeSpeedInGear(Brantel& plugin, int gear) {
	const float topSpeed = static_cast<float>(loadRelaxed(manualTransmissionGears[std::abs(gear) - 1]));
	const float gain = fadingGain(lengthOf(localCar(plugin).GetVelocity()), topSpeed);
	const float throttle = localCar(plugin).GetInput().Throttle;
	const float f = ((loadRelaxed(baseSpeedMultiplier) - 1.0f) * gain) * std::fabs(throttle) + 1.0f;
	Vector velocity = scaledBy(localCar(plugin).GetVelocity(), f);
	if (lengthOf(velocity) > topSpeed) {
		velocity = dividedBy(velocity, kOverTopSpeedDivisor);
	}
	localCar(plugin).SetVelocity(velocity);
}

} // namespace

// Up to eight forward and as many reverse gears and a neutral, shifted with
// Q / E and the pad's down / up.
void applyManualTransmission(Brantel& plugin) {
	if (loadRelaxed(manualTransmissionGears[0]) == 0) {
		return;
	}
	pollKeys(plugin);
	shift(plugin);
	if (!localCar(plugin).IsOnGround()) {
		return;
	}

	const int gear = loadRelaxed(currentGear);
	if (gear == 0) {
		localCar(plugin).SetVelocity(Vector{0.0f, 0.0f, 0.0f});
		return;
	}
	const ControllerInput input = localCar(plugin).GetInput();
	if (throttleAlongMotion(input.Throttle, localCar(plugin).GetForwardSpeed())) {
		shapeSpeedInGear(plugin, gear);
	}

	// A forward gear cannot drive backwards, nor a reverse gear forwards.
	const float throttle = localCar(plugin).GetInput().Throttle;
	const float forwardSpeed = localCar(plugin).GetForwardSpeed();
	if ((gear > 0 && throttle < 0.0f && forwardSpeed < 0.0f) || (gear < 0 && throttle > 0.0f && forwardSpeed > 0.0f)) {
		localCar(plugin).SetVelocity(Vector{0.0f, 0.0f, 0.0f});
	}
}
