#pragma once
#include <string>

#include <imgui.h>

#include "sim/render/GameView.h"

namespace sim::render {

// What the heads-up display shows besides the game: a notice that a
// variable was set by hand, for a while.
struct HudNotice {
	std::string text;
	float secondsLeft = 0.0f;
};
inline constexpr float kNoticeSeconds = 2.0f;

// Where the HUD's parts sit in a frame of that size, each in a place of its
// own so that no text lies over another (the recording notice and the
// plug-in's canvas, top left, included).
struct HudLayout {
	ImVec2 scoreCentre; // the score's top centre, the clock under it
	ImVec2 noticeCentre; // a variable set by hand
	ImVec2 carCorner; // bottom right corner of speed, boost and supersonic
	ImVec2 minimapOrigin;
	ImVec2 minimapSize;
	static HudLayout of(ImVec2 size);
};
// Where the recording notice goes: under the score and the clock.
float recordingNoticeTop();

// Speed in km/h and uu/s, boost 0-100 with its meter, supersonic, the score
// and the game's clock, and the notice while it lasts.
void paintHud(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot, const HudNotice& notice);

} // namespace sim::render
