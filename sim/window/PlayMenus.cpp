/*
 * Draws the key help overlay and the pause menu as ImGui windows each frame, as a frame
 * participant registered for the object's lifetime. The help lists every row of kKeyTable, so it
 * matches the key map. The pause buttons leave a request that the caller collects with
 * takeRequest, which returns it once and resets it to None. Resume and reset also clear paused_,
 * while quit leaves the game paused.
 */
#include "sim/window/PlayMenus.h"

#include <imgui.h>

#include <string>
#include <utility>

#include "sim/host/Host.h"
#include "sim/window/KeyTable.h"

namespace sim::render {
namespace {

std::string keysOf(const KeyRow& row) {
	// The Boost row gives "Left Shift / Right Shift".
	std::string keys(row.key);
	if (!row.otherKey.empty()) {
		keys += " / ";
		keys += row.otherKey;
	}
	return keys;
}

constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize
	| ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

void drawHelp() {
	const ImGuiViewport* view = ImGui::GetMainViewport();
	ImGui::SetNextWindowPos(ImVec2(view->Pos.x + 16.0f, view->Pos.y + 48.0f), ImGuiCond_Always);
	ImGui::SetNextWindowBgAlpha(1.0f);
	// NoInputs lets clicks pass through the help overlay to whatever lies beneath it.
	if (ImGui::Begin("##keys", nullptr, kOverlayFlags | ImGuiWindowFlags_NoInputs)) {
		ImGui::TextUnformatted("Keys (F1 hides this)");
		ImGui::Separator();
		if (ImGui::BeginTable("keys", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
			ImGui::TableSetupColumn("key");
			ImGui::TableSetupColumn("pad");
			ImGui::TableSetupColumn("what it does");
			ImGui::TableHeadersRow();
			for (const KeyRow& row : kKeyTable) {
				ImGui::TableNextRow();
				ImGui::TableNextColumn();
				ImGui::TextUnformatted(keysOf(row).c_str());
				ImGui::TableNextColumn();
				// The text is passed with an end pointer, so the string_view needs no NUL after
				// it.
				ImGui::TextUnformatted(row.pad.data(), row.pad.data() + row.pad.size());
				ImGui::TableNextColumn();
				ImGui::TextUnformatted(row.what.data(), row.what.data() + row.what.size());
			}
			ImGui::EndTable();
		}
	}
	ImGui::End();
}

} // namespace

PlayMenus::PlayMenus(Host& host) : host_(host) {
	host_.addFrameParticipant(this);
}

PlayMenus::~PlayMenus() {
	host_.removeFrameParticipant(this);
}

PlayMenus::Request PlayMenus::takeRequest() {
	return std::exchange(request_, Request::None);
}

void PlayMenus::drawWindows() {
	if (helpShown_) {
		drawHelp();
	}
	if (!paused_) {
		return;
	}
	const ImGuiViewport* view = ImGui::GetMainViewport();
	ImGui::SetNextWindowPos(ImVec2(view->Pos.x + view->Size.x * 0.5f, view->Pos.y + view->Size.y * 0.5f),
		ImGuiCond_Always, ImVec2(0.5f, 0.5f));
	ImGui::SetNextWindowBgAlpha(1.0f);
	// raise_ gives the pause window focus on one draw only and is then cleared.
	if (raise_) {
		ImGui::SetNextWindowFocus();
		raise_ = false;
	}
	if (ImGui::Begin("##pause", nullptr, kOverlayFlags)) {
		ImGui::TextUnformatted("Paused");
		ImGui::Separator();
		const ImVec2 button(220.0f, 0.0f);
		if (ImGui::Button("Resume (Escape)", button)) {
			paused_ = false;
		}
		if (ImGui::Button("Reset the car", button)) {
			request_ = Request::Reset;
			paused_ = false;
		}
		if (ImGui::Button("Quit", button)) {
			request_ = Request::Quit;
		}
	}
	ImGui::End();
}

} // namespace sim::render
