#pragma once
#include <array>
#include <atomic>

// The current value of every setting, kept beside the host's console
// variables so that the tick, the overlay and the follow-ups read a setting
// without asking the host. Only the change handlers write these (and the
// cruise mode its own target). Each is read and written whole with relaxed
// ordering: no reader needs two of them to agree.

extern std::atomic<bool> pluginEnabled;
extern std::atomic<int> maxSpeed;
extern std::atomic<bool> infiniteSpeedEnabled;
extern std::atomic<float> boostAcceleration;
extern std::atomic<int> gravity;
extern std::atomic<bool> gravityInvertedEnabled;
extern std::atomic<bool> gravityDynamicEnabled;
extern std::atomic<int> dynamicGravityMultiplier;
extern std::atomic<int> torqueAddition;
extern std::atomic<int> torqueProgressionLimit;
extern std::atomic<float> maxAngularSpeed;
extern std::atomic<float> baseSpeedMultiplier;
extern std::atomic<int> baseSpeedLimit;
extern std::atomic<bool> infiniteBaseSpeedLimitEnabled;
extern std::atomic<float> brakingForceMultiplier;
extern std::atomic<float> carScale;
extern std::atomic<int> autoAcceleration;
extern std::atomic<bool> autoAccelerationFlyModeEnabled;
extern std::atomic<bool> autoAccelerationKeyboardMouseEnabled;
extern std::atomic<int> autoAccelerationAdditionSubtraction;
extern std::atomic<bool> speedGuiEnable;
extern std::atomic<int> speedGuiHorizontal;
extern std::atomic<int> speedGuiVertical;
extern std::atomic<float> speedGuiScale;
// Index n is the top speed of forward gear n + 1 and reverse gear -(n + 1).
extern std::array<std::atomic<int>, 8> manualTransmissionGears;
extern std::atomic<bool> destroyBallsAlways;

template <class T>
inline T loadRelaxed(const std::atomic<T>& value) {
	return value.load(std::memory_order_relaxed);
}

template <class T>
inline void storeRelaxed(std::atomic<T>& value, T newValue) {
	value.store(newValue, std::memory_order_relaxed);
}
