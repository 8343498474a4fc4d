#pragma once
#include <atomic>

#include "host/wrappers/WrapperStructs.h"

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

// 0 is neutral, 1..8 forward gears, -1..-8 reverse gears.
extern std::atomic<int> currentGear;
extern std::atomic<bool> gearShiftLatched;
extern std::atomic<int> autoAccelerationState;
extern std::atomic<int> airborneTicks;
// Handed to AddTorque by reference; only x and y stay 0. Touched only by the
// tick on the game thread, so it needs no atomic.
extern Vector turningTorque;
