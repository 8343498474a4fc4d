#pragma once

class GameWrapper;
struct PageState;

// Recent speeds of the local car in km/h, plotted on the settings page. The
// graph has no clock: it asks for one sample every 80 frames in which its
// row is drawn with the plug-in on, and the sample is read on the game
// thread. Its state lives in the page state.
inline constexpr int kSpeedSampleCount = 500;
inline constexpr int kFramesPerSpeedSample = 80;
inline constexpr float kSpeedGraphHeadroomKmh = 17.0f;
inline constexpr float kSpeedGraphLowestTopKmh = 100.0f;
inline constexpr float kSpeedGraphHeight = 180.0f;
// Room for both lines of the overlay at any sane speed; longer text is cut.
inline constexpr int kSpeedGraphOverlayCapacity = 96;
// The id pushed around the graph's "Reset" button.
inline constexpr int kSpeedGraphResetId = 12;

struct SpeedStatistics {
	float average;
	float maximum;
};

// Over all slots, filled or not, in slot order.
SpeedStatistics speedStatistics(const PageState& page);
float speedGraphScaleTop(float maximum);
// The two-line text over the plot, cut to fit capacity (including the NUL).
void formatSpeedGraphOverlay(const SpeedStatistics& statistics, char* text, int capacity);

// The graph's row of the page: its "Reset" button, the sampling clock and
// the plot. pluginOn is what the "Enable plugin" box holds in this frame.
// Samples are asked of the game thread through game.
void drawSpeedGraphRow(PageState& page, GameWrapper& game, bool pluginOn);

// Game thread: stores the local car's speed (0 without a usable car) in the
// newest slot.
void sampleSpeed(PageState& page, GameWrapper& game);
