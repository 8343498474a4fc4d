#pragma once
#include <string>

#include <imgui.h>

#include "sim/render/GameView.h"

namespace sim::render {

// What the heads-up display shows besides the game: a notice that a
// variable was set by hand, for a while, and whether the plug-in is switched
// off (its settings then change nothing, which a new player cannot tell).
struct HudNotice {
	std::string text;
	float secondsLeft = 0.0f;
	bool pluginOff = false;
};
// What the HUD says while the plug-in's switch (kPluginSwitch) is off.
inline constexpr const char* kPluginOffText = "plug-in off: F3 turns it on";
inline constexpr float kNoticeSeconds = 2.0f;

// Where the HUD's parts sit in a frame of that size, each in a place of its
// own so that no text lies over another: the recording notice keeps the top
// centre, the plug-in's canvas the top left, the settings window the left
// and the console the bottom middle.
struct HudLayout {
	ImVec2 scoreCorner; // the score's top right corner, the clock under it
	float noticeTop = 0.0f; // a variable set by hand, under the clock, right-aligned
	float pluginOffTop = 0.0f; // under the notice, right-aligned
	ImVec2 carCorner; // bottom right corner of speed, boost and supersonic
	ImVec2 minimapOrigin;
	ImVec2 minimapSize;
	ImVec2 goalCentre; // GOAL! after a goal, across the middle of the upper frame
	float eventTop = 0.0f; // a demolition's notice and a car's return, centred, one under the other
	static HudLayout of(ImVec2 size);
};

// Speed in km/h and uu/s, boost 0-100 with its meter and the pads taken,
// supersonic, the score and the game's clock, the notice while it lasts and
// the line that says the plug-in is off. On a track, where there are no
// goals, no score and no clock; the frames a second when switched on (the UI
// library's average over its last frames).
void paintHud(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot, const HudNotice& notice,
	const ViewOptions& options = {});

} // namespace sim::render
