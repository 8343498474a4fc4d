#include <cmath>
#include <cstdlib>

#include "src/carcontrol/FeatureSteps.h"
#include "src/carcontrol/MotionPredicates.h"
#include "src/carcontrol/VelocityMath.h"
#include "src/host/wrappers/GameWrapper.h"

namespace {

constexpr int kHighestGear = 8;
// Over a gear's top speed the car loses one eleventh of its speed each tick
// (divided by 1.1, it keeps ten elevenths).
constexpr float kOverTopSpeedDivisor = 1.1f;

bool isPressed(const KeyBinding* key) {
	return key != nullptr && key->pressed;
}

// A 0 entry ends the gear list: no gear from it on can be reached.
void shiftDown(const SettingsMirror& settings, CarControlState& state) {
	const int gear = loadRelaxed(state.currentGear);
	if (gear > -kHighestGear && (gear > 0 || loadRelaxed(settings.manualTransmissionGears[std::abs(gear)]) != 0)) {
		storeRelaxed(state.currentGear, gear - 1);
	}
}

void shiftUp(const SettingsMirror& settings, CarControlState& state) {
	const int gear = loadRelaxed(state.currentGear);
	if (gear < kHighestGear && (gear <= 0 || loadRelaxed(settings.manualTransmissionGears[gear]) != 0)) {
		storeRelaxed(state.currentGear, gear + 1);
	}
}

void pollKeys(KeyBindings& keys, GameWrapper& game) {
	for (auto& entry : keys) {
		KeyBinding& key = entry.second;
		if (key.nameIndex > 0) {
			key.pressed = game.IsKeyPressed(key.nameIndex);
		}
	}
}

// Each press shifts once: the latch holds until every shift key is up.
void shift(const SettingsMirror& settings, CarControlState& state, const ShiftKeys& keys) {
	const bool down = isPressed(keys.down) || isPressed(keys.downPad);
	const bool latched = loadRelaxed(state.gearShiftLatched);
	if (down && !latched) {
		shiftDown(settings, state);
		storeRelaxed(state.gearShiftLatched, true);
		return;
	}
	const bool up = isPressed(keys.up) || isPressed(keys.upPad);
	if (up && !latched) {
		shiftUp(settings, state);
		storeRelaxed(state.gearShiftLatched, true);
		return;
	}
	if (!down && !up) {
		storeRelaxed(state.gearShiftLatched, false);
	}
}

// In gear and accelerating with the motion: extra speed fading towards the
// gear's top speed, and a brake above it.
void shapeSpeedInGear(LocalCarSnapshot& car, const SettingsMirror& settings, int gear) {
	const float topSpeed = static_cast<float>(loadRelaxed(settings.manualTransmissionGears[std::abs(gear) - 1]));
	const float gain = fadingGain(lengthOf(car.velocity()), topSpeed);
	const float throttle = car.input().Throttle;
	const float f = ((loadRelaxed(settings.baseSpeedMultiplier) - 1.0f) * gain) * std::fabs(throttle) + 1.0f;
	Vector velocity = scaledBy(car.velocity(), f);
	if (lengthOf(velocity) > topSpeed) {
		velocity = dividedBy(velocity, kOverTopSpeedDivisor);
	}
	car.setVelocity(velocity);
}

} // namespace

// Up to eight forward and as many reverse gears and a neutral, shifted with
// Q / E and the pad's down / up.
void applyManualTransmission(LocalCarSnapshot& car, const SettingsMirror& settings, CarControlState& state,
	KeyBindings& keys, const ShiftKeys& shiftKeys, GameWrapper& game) {
	if (loadRelaxed(settings.manualTransmissionGears[0]) == 0) {
		return;
	}
	pollKeys(keys, game);
	shift(settings, state, shiftKeys);
	if (!car.onGround()) {
		return;
	}

	const int gear = loadRelaxed(state.currentGear);
	if (gear == 0) {
		car.setVelocity(Vector{0.0f, 0.0f, 0.0f});
		return;
	}
	if (throttleAlongMotion(car.input().Throttle, car.forwardSpeed())) {
		shapeSpeedInGear(car, settings, gear);
	}

	// A forward gear cannot drive backwards, nor a reverse gear forwards.
	const float throttle = car.input().Throttle;
	const float forwardSpeed = car.forwardSpeed();
	if ((gear > 0 && throttle < 0.0f && forwardSpeed < 0.0f) || (gear < 0 && throttle > 0.0f && forwardSpeed > 0.0f)) {
		car.setVelocity(Vector{0.0f, 0.0f, 0.0f});
	}
}
