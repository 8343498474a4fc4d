#include <cmath>
#include <cstdint>

#include <string>

#include "src/carcontrol/FeatureSteps.h"
#include "src/carcontrol/VelocityMath.h"
#include "src/host/wrappers/CVarManagerWrapper.h"
#include "src/settings/Int32Saturation.h"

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

// The tick's own settings and host calls, handed down the steps below.
struct Cruise {
	LocalCarSnapshot& car;
	SettingsMirror& settings;
	CarControlState& state;
	CVarManagerWrapper& console;
};

// The setting is written back so that the page and the configuration follow;
// its handler copies the stored (range-clamped) value back into the mirror.
void changeTarget(Cruise& cruise, std::int64_t delta) {
	// Built once: the name is looked up on every change.
	static const std::string kTargetSetting = "brantel_auto_acceleration";
	const std::int32_t target =
		saturateToInt32(static_cast<std::int64_t>(loadRelaxed(cruise.settings.autoAcceleration)) + delta);
	storeRelaxed(cruise.settings.autoAcceleration, target);
	cruise.console.getCvar(kTargetSetting).setValue(target);
}

void runBoostScheme(Cruise& cruise) {
	const ControllerInput& input = cruise.car.input();
	const bool boost = input.HoldingBoost;
	const int state = nextState(loadRelaxed(cruise.state.autoAccelerationState), boost, !boost);
	storeRelaxed(cruise.state.autoAccelerationState, state);

	const std::int32_t step = loadRelaxed(cruise.settings.autoAccelerationAdditionSubtraction);
	if (step != 0 && state != AutoAccelerationOff && !boost) {
		if (input.Throttle > 0.0f) {
			changeTarget(cruise, step);
		} else if (input.Throttle < 0.0f) {
			changeTarget(cruise, -static_cast<std::int64_t>(step));
		}
	}
}

// Keyboard and mouse in the air: boost and jump together toggle, boost alone
// raises and jump alone lowers.
void runBoostAndJumpScheme(Cruise& cruise) {
	const ControllerInput& input = cruise.car.input();
	const bool boost = input.HoldingBoost;
	const bool jump = input.Jump;
	const int state = nextState(loadRelaxed(cruise.state.autoAccelerationState), boost && jump, !boost && !jump);
	storeRelaxed(cruise.state.autoAccelerationState, state);

	const std::int32_t step = loadRelaxed(cruise.settings.autoAccelerationAdditionSubtraction);
	if (step != 0 && state != AutoAccelerationOff) {
		if (boost) {
			changeTarget(cruise, step);
		} else if (jump) {
			changeTarget(cruise, -static_cast<std::int64_t>(step));
		}
	}
}

void applyMode(Cruise& cruise) {
	LocalCarSnapshot& car = cruise.car;
	const bool onGround = car.onGround();
	// Read after the schemes: lowering the target to 0 switched the mode off.
	const bool applied = modeApplied(loadRelaxed(cruise.state.autoAccelerationState));
	if (onGround && applied) {
		// A car at rest has no direction to keep: start it along its nose.
		if (lengthOf(car.velocity()) < 1.0f) {
			Vector direction = facingDirection(car.rotation());
			if (car.input().Throttle < 0.0f) {
				direction = negated(direction);
			}
			car.setVelocity(scaledBy(direction, 10.0f));
		}
		const Vector velocity = car.velocity();
		const float speed = lengthOf(velocity);
		car.setVelocity(scaledBy(velocity, static_cast<float>(loadRelaxed(cruise.settings.autoAcceleration)) / speed));
	} else if (loadRelaxed(cruise.settings.autoAccelerationFlyModeEnabled) && !onGround && applied) {
		Vector direction = facingDirection(car.rotation());
		if (car.forwardSpeed() < 0.0f) {
			direction = negated(direction);
		}
		car.setVelocity(scaledBy(direction, static_cast<float>(loadRelaxed(cruise.settings.autoAcceleration))));
	}
}

} // namespace

// A cruise mode: toggled with boost, it holds the car at the target speed on
// the ground (and along its nose in the air with fly mode).
void applyAutoAcceleration(
	LocalCarSnapshot& car, SettingsMirror& settings, CarControlState& state, CVarManagerWrapper& console) {
	if (loadRelaxed(settings.autoAcceleration) == 0) {
		return;
	}
	Cruise cruise{car, settings, state, console};
	if (!loadRelaxed(settings.autoAccelerationKeyboardMouseEnabled)) {
		runBoostScheme(cruise);
	} else if (car.onGround()) {
		runBoostScheme(cruise);
	} else if (loadRelaxed(settings.autoAccelerationFlyModeEnabled)) {
		runBoostAndJumpScheme(cruise);
	}
	applyMode(cruise);
}
