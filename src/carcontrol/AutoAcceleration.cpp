#include <cmath>
#include <cstdint>

#include "carcontrol/FeatureSteps.h"
#include "carcontrol/Int32Saturation.h"
#include "carcontrol/RuntimeState.h"
#include "carcontrol/VelocityMath.h"
#include "settings/SettingsMirror.h"

namespace {

// pi / 32768 in single precision: rotation units (65536 a turn) to radians.
constexpr float kRadiansPerRotationUnit = 9.58738e-5f;

Vector facingDirection(const Rotator& rotation) {
	const float pitch = static_cast<float>(rotation.Pitch) * kRadiansPerRotationUnit;
	const float yaw = static_cast<float>(rotation.Yaw) * kRadiansPerRotationUnit;
	return Vector{std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch)};
}

Vector negated(const Vector& v) {
	return Vector{-v.X, -v.Y, -v.Z};
}

// One toggle press switches the mode on or off, on its release: while the
// toggle is held the game's own boost acts.
int nextState(int state, bool toggleHeld, bool toggleReleased) {
	if (state == AutoAccelerationOff && toggleHeld) {
		return AutoAccelerationTurningOn;
	}
	if (state == AutoAccelerationTurningOn && toggleReleased) {
		return AutoAccelerationOn;
	}
	if (state == AutoAccelerationOn && toggleHeld) {
		return AutoAccelerationTurningOff;
	}
	if (state == AutoAccelerationTurningOff && toggleReleased) {
		return AutoAccelerationOff;
	}
	return state;
}

bool modeApplied(int state) {
	return state == AutoAccelerationOn || state == AutoAccelerationTurningOff;
}

// The setting is written back so that the page and the configuration follow;
// its handler copies the stored (range-clamped) value back into the mirror.
void changeTarget(Brantel& plugin, std::int64_t delta) {
	const std::int32_t target = saturateToInt32(static_cast<std::int64_t>(loadRelaxed(autoAcceleration)) + delta);
	storeRelaxed(autoAcceleration, target);
	plugin.cvarManager->getCvar("brantel_auto_acceleration").setValue(target);
}

void runBoostScheme(Brantel& plugin) {
	const ControllerInput input = localCar(plugin).GetInput();
	const bool boost = input.HoldingBoost;
	const int state = nextState(loadRelaxed(autoAccelerationState), boost, !boost);
	storeRelaxed(autoAccelerationState, state);

	const std::int32_t step = loadRelaxed(autoAccelerationAdditionSubtraction);
	if (step != 0 && state != AutoAccelerationOff && !boost) {
		if (input.Throttle > 0.0f) {
			changeTarget(plugin, step);
		} else if (input.Throttle < 0.0f) {
			changeTarget(plugin, -static_cast<std::int64_t>(step));
		}
	}
}

// Keyboard and mouse in the air: boost and jump together toggle, boost alone
// raises and jump alone lowers.
void runBoostAndJumpScheme(Brantel& plugin) {
	const ControllerInput input = localCar(plugin).GetInput();
	const bool boost = input.HoldingBoost;
	const bool jump = input.Jump;
	const int state = nextState(loadRelaxed(autoAccelerationState), boost && jump, !boost && !jump);
	storeRelaxed(autoAccelerationState, state);

	const std::int32_t step = loadRelaxed(autoAccelerationAdditionSubtraction);
	if (step != 0 && state != AutoAccelerationOff) {
		if (boost) {
			changeTarget(plugin, step);
		} else if (jump) {
			changeTarget(plugin, -static_cast<std::int64_t>(step));
		}
	}
}

void applyMode(Brantel& plugin) {
	const bool onGround = localCar(plugin).IsOnGround();
	// Read after the schemes: lowering the target to 0 switched the mode off.
	const bool applied = modeApplied(loadRelaxed(autoAccelerationState));
	if (onGround && applied) {
		// A car at rest has no direction to keep: start it along its nose.
		if (lengthOf(localCar(plugin).GetVelocity()) < 1.0f) {
			Vector direction = facingDirection(localCar(plugin).GetRotation());
			if (localCar(plugin).GetInput().Throttle < 0.0f) {
				direction = negated(direction);
			}
			localCar(plugin).SetVelocity(scaledBy(direction, 10.0f));
		}
		const Vector velocity = localCar(plugin).GetVelocity();
		const float speed = lengthOf(velocity);
		localCar(plugin).SetVelocity(
			scaledBy(velocity, static_cast<float>(loadRelaxed(autoAcceleration)) / speed));
	} else if (loadRelaxed(autoAccelerationFlyModeEnabled) && !onGround && applied) {
		Vector direction = facingDirection(localCar(plugin).GetRotation());
		if (localCar(plugin).GetForwardSpeed() < 0.0f) {
			direction = negated(direction);
		}
		localCar(plugin).SetVelocity(scaledBy(direction, static_cast<float>(loadRelaxed(autoAcceleration))));
	}
}

} // namespace

// A cruise mode: toggled with boost, it holds the car at the target speed on
// the ground (and along its nose in the air with fly mode).
void applyAutoAcceleration(Brantel& plugin) {
	if (loadRelaxed(autoAcceleration) == 0) {
		return;
	}
	if (!loadRelaxed(autoAccelerationKeyboardMouseEnabled)) {
		runBoostScheme(plugin);
	} else if (localCar(plugin).IsOnGround()) {
		runBoostScheme(plugin);
	} else if (loadRelaxed(autoAccelerationFlyModeEnabled)) {
		runBoostAndJumpScheme(plugin);
	}
	applyMode(plugin);
}
