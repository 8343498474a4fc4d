#pragma once
#include <array>
#include <atomic>

class Brantel;

// Recent speeds of the local car in km/h, plotted on the settings page. The
// graph has no clock: it asks for one sample every 80 frames in which its
// row is drawn with the plug-in on, and the sample is read on the game
// thread. Entries and the index are shared with the game thread, hence
// atomic; the counter and the scale belong to the render thread.
inline constexpr int kSpeedSampleCount = 500;
inline constexpr int kFramesPerSpeedSample = 80;
inline constexpr float kSpeedGraphHeadroomKmh = 17.0f;
inline constexpr float kSpeedGraphLowestTopKmh = 100.0f;
inline constexpr float kSpeedGraphHeight = 180.0f;
// Room for both lines of the overlay at any sane speed; longer text is cut.
inline constexpr int kSpeedGraphOverlayCapacity = 96;

extern std::array<std::atomic<float>, kSpeedSampleCount> speedSamples;
// Slot of the newest sample, 0 to 499.
extern std::atomic<int> speedSampleIndex;
// Drawn frames counted towards the next request, 1 to 80.
extern int sampleFrameCounter;
// Top of the plot's vertical scale, recomputed every drawn frame.
extern float graphScaleMax;

struct SpeedStatistics {
	float average;
	float maximum;
};

// Over all slots, filled or not, in slot order.
SpeedStatistics speedStatistics();
float speedGraphScaleTop(float maximum);
// The two-line text over the plot, cut to fit capacity (including the NUL).
void formatSpeedGraphOverlay(const SpeedStatistics& statistics, char* text, int capacity);

// The graph's row of the page: its "Reset" button, the sampling clock and
// the plot. pluginOn is what the "Enable plugin" box holds in this frame.
void drawSpeedGraphRow(Brantel& plugin, bool pluginOn);

// Game thread: stores the local car's speed (0 without a usable car) in the
// newest slot.
void sampleSpeed(Brantel& plugin);
