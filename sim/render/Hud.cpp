/*
 * Draws the heads-up display from a snapshot: score and game clock top right (not on a track), an
 * optional frame counter, a host notice and a plugin-off banner under them, the goal banner and
 * event notices from the snapshot's effects near the centre, and the local car's boost, laps,
 * speed and supersonic stacked up from the bottom-right corner. HudLayout::of derives every anchor
 * from the frame size alone and also holds the minimap's rectangle. Most text goes through textAt,
 * which draws a dark offset copy first so it reads on any ground.
 */
#include "sim/render/Hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "sim/game/Figures.h"
#include "sim/render/GameEffects.h"
#include "sim/text/ShownNumber.h"

namespace sim::render {
namespace {

constexpr float kMargin = 16.0f;
constexpr float kMeterWidth = 220.0f;
constexpr float kMeterHeight = 14.0f;
// A uu/s is a centimetre a second, 0.036 km/h.
constexpr float kUuPerSecondToKmH = 0.036f;

void textAt(ImDrawList& list, float size, ImVec2 at, ImU32 colour, const char* text) {
	// A dark copy behind, so the text reads on grass and sky alike.
	list.AddText(ImGui::GetFont(), size, ImVec2(at.x + 1.5f, at.y + 1.5f), IM_COL32(0, 0, 0, 200), text);
	list.AddText(ImGui::GetFont(), size, at, colour, text);
}

ImVec2 measure(float size, const char* text) {
	// A width far beyond any frame, so the text is measured on one line.
	return ImGui::GetFont()->CalcTextSizeA(size, 10000.0f, 0.0f, text);
}

} // namespace

// For 1280×720: score corner (1264, 8), a 320×180 minimap at (16, 524), the goal text centred at
// (640, 180), notices from y 259.
HudLayout HudLayout::of(ImVec2 size) {
	HudLayout layout;
	layout.scoreCorner = ImVec2(size.x - kMargin, 8.0f);
	layout.noticeTop = 80.0f;
	layout.pluginOffTop = 120.0f;
	layout.carCorner = ImVec2(size.x - kMargin, size.y - kMargin);
	layout.minimapSize = ImVec2(std::round(size.x * 0.25f), std::round(size.y * 0.25f));
	layout.minimapOrigin = ImVec2(kMargin, size.y - kMargin - layout.minimapSize.y);
	layout.goalCentre = ImVec2(std::round(size.x * 0.5f), std::round(size.y * 0.25f));
	layout.eventTop = std::round(size.y * 0.36f);
	return layout;
}

namespace {

// Alpha 0…1 to 0…255; team 0 is blue and any other orange.
ImU32 teamColour(int team, float alpha) {
	const auto a = static_cast<int>(255.0f * alpha);
	return team == 0 ? IM_COL32(60, 130, 255, a) : IM_COL32(255, 140, 40, a);
}

// GOAL! for a few seconds after one, large in the scorer's colour; the
// notices of demolitions and returns under it, each for a few seconds.
void paintEffects(ImDrawList& list, const HudLayout& layout, const std::vector<GameViewSnapshot::Effect>& effects,
	float base) {
	using Kind = GameViewSnapshot::Effect::Kind;
	// Notices stack downwards from here, one under the other.
	float noticeTop = layout.eventTop;
	for (const auto& effect : effects) {
		if (effect.kind == Kind::Goal) {
			// Fades out over its last 0.4 s: with 3 s in all and 2.8 s gone, fade is 0.5.
			const float fade = std::clamp((effect.seconds - effect.age) / 0.4f, 0.0f, 1.0f);
			// It lands: large at first, its size within a quarter of a second.
			const float size = base * 5.0f * (1.0f + 0.35f * std::max(0.0f, 1.0f - effect.age / 0.25f));
			const ImVec2 extent = measure(size, "GOAL!");
			const ImVec2 at(layout.goalCentre.x - extent.x * 0.5f, layout.goalCentre.y - extent.y * 0.5f);
			// A black copy 3 px down and right, fading with the text.
			list.AddText(ImGui::GetFont(), size, ImVec2(at.x + 3, at.y + 3), IM_COL32(0, 0, 0, static_cast<int>(200 * fade)),
				"GOAL!");
			list.AddText(ImGui::GetFont(), size, at, teamColour(effect.team, fade), "GOAL!");
			// The goal's notice, centred under the banner at 1.5 times the font size.
			const ImVec2 who = measure(base * 1.5f, effect.text.c_str());
			textAt(list, base * 1.5f, ImVec2(layout.goalCentre.x - who.x * 0.5f, at.y + extent.y + 4.0f),
				IM_COL32(255, 255, 255, static_cast<int>(255 * fade)), effect.text.c_str());
			// The goal does not move noticeTop, so the first notice always starts at eventTop.
			continue;
		}
		// Notices use the fixed kNoticeSeconds, not the effect's own seconds.
		const float shown = GameEffects::kNoticeSeconds;
		if (effect.age >= shown) {
			continue;
		}
		// Fades out over its last 0.3 s.
		const float fade = std::clamp((shown - effect.age) / 0.3f, 0.0f, 1.0f);
		const float size = base * 1.25f;
		const ImVec2 extent = measure(size, effect.text.c_str());
		const ImVec2 at(layout.goalCentre.x - extent.x * 0.5f, noticeTop);
		list.AddRectFilled(ImVec2(at.x - 12, at.y - 6), ImVec2(at.x + extent.x + 12, at.y + extent.y + 6),
			IM_COL32(0, 0, 0, static_cast<int>(170 * fade)), 6.0f);
		// A team-coloured stripe along the box's left edge.
		list.AddRectFilled(ImVec2(at.x - 12, at.y - 6), ImVec2(at.x - 6, at.y + extent.y + 6), teamColour(effect.team, fade),
			2.0f);
		list.AddText(ImGui::GetFont(), size, at, IM_COL32(255, 255, 255, static_cast<int>(255 * fade)), effect.text.c_str());
		// The next notice goes under this one: 12 px of box padding plus a 6 px gap.
		noticeTop += extent.y + 18.0f;
	}
}

} // namespace

void paintHud(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot, const HudNotice& notice,
	const ViewOptions& options) {
	const HudLayout layout = HudLayout::of(size);
	const float base = ImGui::GetFont()->FontSize;
	// Large enough to read at a glance, narrow enough for the score to fit
	// beside the settings window.
	const float large = base * 1.75f;
	const float medium = base * 1.5f;
	char text[96];

	ImVec2 extent(0, 0);
	// Stays at the corner on a track, where no score is drawn, so the frame counter then sits at
	// the corner.
	float scoreLeft = layout.scoreCorner.x;
	if (!snapshot.laps.onTrack) {
		std::snprintf(text, sizeof text, "Blue %d - %d Orange", snapshot.score[0], snapshot.score[1]);
		extent = measure(large, text);
		scoreLeft -= extent.x;
		textAt(list, large, ImVec2(scoreLeft, layout.scoreCorner.y), IM_COL32_WHITE, text);
		// The game's clock: its time so far (freeplay counts up).
		const long seconds = snapshot.tick / game::figures::kTicksPerSecond;
		std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
		const float clockTop = layout.scoreCorner.y + extent.y + 2.0f;
		extent = measure(medium, text);
		textAt(list, medium, ImVec2(layout.scoreCorner.x - extent.x, clockTop), IM_COL32(230, 230, 230, 255), text);
	}
	if (options.framesCounter) {
		std::snprintf(text, sizeof text, "%.0f fps", static_cast<double>(ImGui::GetIO().Framerate));
		extent = measure(base, text);
		// Left of the score with a 16 px gap, or at the corner on a track.
		const float right = snapshot.laps.onTrack ? layout.scoreCorner.x : scoreLeft - 16.0f;
		textAt(list, base, ImVec2(right - extent.x, layout.scoreCorner.y + 4.0f), IM_COL32(170, 255, 170, 255), text);
	}

	// Shown only with time left and text to show; fades over its last 0.3 s.
	if (notice.secondsLeft > 0.0f && !notice.text.empty()) {
		const float fade = std::clamp(notice.secondsLeft / 0.3f, 0.0f, 1.0f);
		extent = measure(base, notice.text.c_str());
		const ImVec2 at(layout.scoreCorner.x - extent.x - 10.0f, layout.noticeTop);
		list.AddRectFilled(ImVec2(at.x - 10, at.y - 6), ImVec2(at.x + extent.x + 10, at.y + extent.y + 6),
			IM_COL32(0, 0, 0, static_cast<int>(160 * fade)), 6.0f);
		list.AddText(ImGui::GetFont(), base, at, IM_COL32(255, 255, 255, static_cast<int>(255 * fade)),
			notice.text.c_str());
	}

	// Opaque, and shown for as long as the flag is set, without fading.
	if (notice.pluginOff) {
		extent = measure(medium, kPluginOffText);
		const ImVec2 at(layout.scoreCorner.x - extent.x - 10.0f, layout.pluginOffTop);
		list.AddRectFilled(ImVec2(at.x - 10, at.y - 6), ImVec2(at.x + extent.x + 10, at.y + extent.y + 6),
			IM_COL32(90, 20, 20, 255), 6.0f);
		list.AddText(ImGui::GetFont(), medium, at, IM_COL32(255, 225, 200, 255), kPluginOffText);
	}

	paintEffects(list, layout, snapshot.effects, base);

	// The last local car in the list wins; with none, the car panel is skipped but everything
	// above is already drawn.
	const GameViewSnapshot::Car* car = nullptr;
	for (const auto& c : snapshot.cars) {
		if (c.local) {
			car = &c;
		}
	}
	if (car == nullptr) {
		return;
	}
	// Bottom up: the boost meter, its figure, the speed, supersonic.
	float bottom = layout.carCorner.y;
	const float right = layout.carCorner.x;
	// Clamped so the meter never overflows its frame: 33 boost fills 72.6 of its 220 px.
	const float boost = std::clamp(car->boost, 0.0f, 100.0f);
	const ImVec2 meterLo(right - kMeterWidth, bottom - kMeterHeight);
	list.AddRectFilled(meterLo, ImVec2(right, bottom), IM_COL32(0, 0, 0, 170), 3.0f);
	list.AddRectFilled(meterLo, ImVec2(meterLo.x + kMeterWidth * boost / 100.0f, bottom), IM_COL32(255, 170, 30, 255),
		3.0f);
	bottom -= kMeterHeight + 4.0f;
	std::snprintf(text, sizeof text, "BOOST %.0f", shownNumber(static_cast<double>(boost), 0));
	extent = measure(large, text);
	textAt(list, large, ImVec2(right - extent.x, bottom - extent.y), IM_COL32(255, 200, 90, 255), text);
	// The pads taken, left of the boost figure on its line.
	char pads[32];
	std::snprintf(pads, sizeof pads, "pads %d", car->padsTaken);
	const ImVec2 padsExtent = measure(base, pads);
	// Right-aligned 12 px left of the boost figure, and 3 px higher than its bottom.
	textAt(list, base, ImVec2(right - extent.x - padsExtent.x - 12.0f, bottom - padsExtent.y - 3.0f),
		IM_COL32(230, 230, 230, 255), pads);
	bottom -= extent.y + 2.0f;
	// On a track: the lap under way and its time, then the last and the best.
	if (snapshot.laps.onTrack) {
		const game::LapState& laps = snapshot.laps;
		// Minutes and seconds with the seconds zero-padded to three decimals: 83.25 s shows as
		// 1:23.250; no time yet shows as -.
		const auto clock = [](std::optional<double> lapSeconds) {
			if (!lapSeconds) {
				return std::string("-");
			}
			char shown[32];
			const int minutes = static_cast<int>(*lapSeconds / 60.0);
			std::snprintf(shown, sizeof shown, "%d:%06.3f", minutes, *lapSeconds - 60.0 * minutes);
			return std::string(shown);
		};
		std::snprintf(text, sizeof text, "best %s  last %s", clock(laps.bestLap).c_str(), clock(laps.lastLap).c_str());
		extent = measure(base, text);
		textAt(list, base, ImVec2(right - extent.x, bottom - extent.y), IM_COL32(230, 230, 230, 255), text);
		bottom -= extent.y + 2.0f;
		if (laps.lapStarted) {
			// Laps counts the ones finished, so the lap under way is shown one higher.
			std::snprintf(text, sizeof text, "LAP %d  %s  gate %d/%d", laps.laps + 1, clock(laps.currentLap).c_str(),
				laps.nextGate, laps.gates);
		} else {
			std::snprintf(text, sizeof text, "to the start line");
		}
		extent = measure(medium, text);
		textAt(list, medium, ImVec2(right - extent.x, bottom - extent.y), IM_COL32(255, 235, 120, 255), text);
		bottom -= extent.y + 2.0f;
	}
	// The forward speed taken with the snapshot, not the car's velocity.
	const double speed = static_cast<double>(snapshot.localForwardSpeed);
	std::snprintf(text, sizeof text, "%.0f km/h  %.0f uu/s", shownNumber(speed * kUuPerSecondToKmH, 0),
		shownNumber(speed, 0));
	extent = measure(medium, text);
	textAt(list, medium, ImVec2(right - extent.x, bottom - extent.y), IM_COL32_WHITE, text);
	bottom -= extent.y + 2.0f;
	// Last, so it sits on top of the stack.
	if (car->supersonic) {
		extent = measure(medium, "SUPERSONIC");
		textAt(list, medium, ImVec2(right - extent.x, bottom - extent.y), IM_COL32(120, 220, 255, 255), "SUPERSONIC");
	}
}

} // namespace sim::render
