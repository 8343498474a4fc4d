#pragma once
#include <array>
#include <atomic>

#include "src/ui/GearSliderBound.h"
#include "src/ui/HelpTextSizes.h"
#include "src/ui/SpeedGraph.h"

// What the settings page keeps from one pass to the next, beyond the section
// states Dear ImGui keeps. Process-wide, never saved.
struct PageState {
	// The upper bound shared by the eight gear sliders.
	int gearSliderMax = kGearSliderMaxAtLoad;

	// The speed graph's ring of recent speeds in km/h. Entries and the index
	// are shared with the game thread, hence atomic; the counter and the
	// scale belong to the render thread.
	std::array<std::atomic<float>, kSpeedSampleCount> speedSamples{};
	// Slot of the newest sample, 0 to 499.
	std::atomic<int> speedSampleIndex{0};
	// Drawn frames counted towards the next request, 1 to 80.
	int sampleFrameCounter = 1;
	// Top of the plot's vertical scale, recomputed every drawn frame.
	float graphScaleMax = kSpeedGraphLowestTopKmh;

	// Sizes of the help texts as last laid out. Render thread only.
	HelpTextSizes helpTextSizes;
};

// The one page state of the process.
extern PageState pageState;
