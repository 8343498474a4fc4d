#pragma once
#include <climits>

// The upper bound shared by the eight gear sliders. It starts at 4000 and
// grows by 9 whenever a gear sits exactly on it, so holding a slider at the
// top keeps extending the range; only the gear "Reset" puts it back. Render
// thread only; never saved.
inline constexpr int kGearSliderMaxAtLoad = 4000;
inline constexpr int kGearSliderMaxStep = 9;
// Dear ImGui's integer sliders refuse (assert) a bound above half the int
// range, so the growth stops there instead of running on into an overflow.
inline constexpr int kGearSliderMaxLimit = INT_MAX / 2;

// Grows the bound by one step when value sits on it, up to the limit.
inline void raiseGearSliderMaxIfReached(int& bound, int value) {
	if (value != bound) {
		return;
	}
	bound = bound > kGearSliderMaxLimit - kGearSliderMaxStep ? kGearSliderMaxLimit : bound + kGearSliderMaxStep;
}
