/*
 * Shows a small banner centred near the top of the main viewport whenever the tick feed reports a
 * replay with ticks to play. The constructor registers the object with the host as a frame
 * participant and the destructor removes it, so the host calls drawWindows every frame while the
 * object lives.
 */
#include "sim/window/ReplayBanner.h"

#include <imgui.h>

#include <cstdio>

#include "sim/game/Figures.h"
#include "sim/host/Host.h"
#include "sim/workbench/TickFeed.h"

namespace sim::render {

namespace {
// Below the recording's notice at the top centre.
constexpr float kTop = 44.0f;
constexpr float kBarWidth = 360.0f;
} // namespace

ReplayBanner::ReplayBanner(Host& host) : host_(host) {
	host_.addFrameParticipant(this);
}

ReplayBanner::~ReplayBanner() {
	host_.removeFrameParticipant(this);
}

void ReplayBanner::drawWindows() {
	const auto progress = app::tickfeed::progress();
	// No feed, or one with zero ticks, draws nothing; this check also keeps the bar's division
	// below from dividing by zero.
	if (!progress || progress->total == 0) {
		return;
	}
	const ImGuiViewport* view = ImGui::GetMainViewport();
	ImGui::SetNextWindowPos(ImVec2(view->Pos.x + view->Size.x * 0.5f, view->Pos.y + kTop), ImGuiCond_Always,
		ImVec2(0.5f, 0.0f));
	ImGui::SetNextWindowBgAlpha(0.6f);
	// The banner sizes to its text and never takes focus, navigation or clicks, so the game view
	// under it keeps all input.
	const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize
		| ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav
		| ImGuiWindowFlags_NoInputs;
	if (ImGui::Begin("##replay", nullptr, flags)) {
		ImGui::TextColored(ImVec4(0.45f, 0.8f, 1.0f, 1.0f), "REPLAY");
		ImGui::SameLine();
		ImGui::TextUnformatted(progress->name.c_str());
		// Ticks are shown as seconds, done and total each divided by the ticks-per-second figure,
		// to one decimal place.
		const double perSecond = game::figures::kTicksPerSecond;
		char shown[64];
		std::snprintf(shown, sizeof shown, "%.1f / %.1f s", static_cast<double>(progress->done) / perSecond,
			static_cast<double>(progress->total) / perSecond);
		ImGui::ProgressBar(static_cast<float>(progress->done) / static_cast<float>(progress->total),
			ImVec2(kBarWidth, 0.0f), shown);
		ImGui::TextDisabled("sim_replay stop ends it");
	}
	ImGui::End();
}

} // namespace sim::render
