#pragma once
#include <array>
#include <atomic>

// The current value of every setting, kept beside the host's console
// variables so that the tick, the overlay and the follow-ups read a setting
// without asking the host. Only the change handlers write these (and the
// cruise mode its own target). Each is read and written whole with relaxed
// ordering: no reader needs two of them to agree.
struct SettingsMirror {
	// Every value at its setting's default text, as the settings table gives it.
	SettingsMirror();

	std::atomic<bool> pluginEnabled;
	std::atomic<int> maxSpeed;
	std::atomic<bool> infiniteSpeedEnabled;
	std::atomic<float> boostAcceleration;
	std::atomic<int> gravity;
	std::atomic<bool> gravityInvertedEnabled;
	std::atomic<bool> gravityDynamicEnabled;
	std::atomic<int> dynamicGravityMultiplier;
	std::atomic<int> torqueAddition;
	std::atomic<int> torqueProgressionLimit;
	std::atomic<float> maxAngularSpeed;
	std::atomic<float> baseSpeedMultiplier;
	std::atomic<int> baseSpeedLimit;
	std::atomic<bool> infiniteBaseSpeedLimitEnabled;
	std::atomic<float> brakingForceMultiplier;
	std::atomic<float> carScale;
	std::atomic<int> autoAcceleration;
	std::atomic<bool> autoAccelerationFlyModeEnabled;
	std::atomic<bool> autoAccelerationKeyboardMouseEnabled;
	std::atomic<int> autoAccelerationAdditionSubtraction;
	std::atomic<bool> speedGuiEnable;
	std::atomic<int> speedGuiHorizontal;
	std::atomic<int> speedGuiVertical;
	std::atomic<float> speedGuiScale;
	// Index n is the top speed of forward gear n + 1 and reverse gear -(n + 1).
	std::array<std::atomic<int>, 8> manualTransmissionGears;
	std::atomic<bool> destroyBallsAlways;
};

// The one mirror of the process.
extern SettingsMirror settingsMirror;

template <class T>
inline T loadRelaxed(const std::atomic<T>& value) {
	return value.load(std::memory_order_relaxed);
}

template <class T>
inline void storeRelaxed(std::atomic<T>& value, T newValue) {
	value.store(newValue, std::memory_order_relaxed);
}
