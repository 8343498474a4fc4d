#pragma once
#include <atomic>
#include <string>

#include "src/host/wrappers/WrapperStructs.h"

// What the car control remembers from one vehicle-input tick to the next.
// Process-wide and never reset by load or unload: a latch or a counter left
// mid-change stays there. The overlay reads currentGear from the render
// thread, so every shared value is one relaxed atomic.

enum AutoAccelerationState : int {
	AutoAccelerationOff = 0,
	AutoAccelerationTurningOn = 1, // toggle held while off; starts on release
	AutoAccelerationOn = 2,
	AutoAccelerationTurningOff = 3, // toggle held while on; still applied until release
};

struct CarControlState {
	CarControlState();

	// 0 is neutral, 1..8 forward gears, -1..-8 reverse gears.
	std::atomic<int> currentGear{1};
	std::atomic<bool> gearShiftLatched{false};
	std::atomic<int> autoAccelerationState{AutoAccelerationOff};
	std::atomic<int> airborneTicks{0};
	// Handed to AddTorque by reference; only x and y stay 0. Touched only by
	// the tick on the game thread, so it needs no atomic.
	Vector turningTorque{};
	// The text of dynamic gravity's command, rewritten in place every
	// airborne tick. Game thread only.
	std::string gravityCommand;
};

// The one car-control state of the process.
extern CarControlState carControlState;
