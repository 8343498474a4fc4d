/*
 * Widens the global gear-slider bound by one step whenever a value lands exactly on it.
 */
#include "GearSliderBound.h"

int gearSliderMax = kGearSliderMaxAtLoad;

void raiseGearSliderMaxIfReached(int value) {
	if (value != gearSliderMax) {
		return;
	}
	// For example, 4000 becomes 4009; within one step of the limit, it takes the limit.
	gearSliderMax = gearSliderMax > kGearSliderMaxLimit - kGearSliderMaxStep ? kGearSliderMaxLimit
	                                                                          : gearSliderMax + kGearSliderMaxStep;
}
