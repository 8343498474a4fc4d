/*
 * Defines the car-control globals, starting in gear 1 with cruise off.
 */
#include "carcontrol/RuntimeState.h"

std::atomic<int> currentGear{1};
std::atomic<bool> gearShiftLatched{false};
std::atomic<int> autoAccelerationState{AutoAccelerationOff};
std::atomic<int> airborneTicks{0};
Vector turningTorque{};
