#include "src/ui/SettingsPagePass.h"

#include <imgui.h>

#include <array>
#include <cstdio>
#include <string>

#include "src/ui/SpeedGraph.h"
#include "src/ui/SpeedUnits.h"
#include "src/ui/ValueTooltip.h"
#include "src/balls/BallRemoval.h"
#include "src/host/pluginsdk.h"
#include "src/ui/PageState.h"

namespace {

constexpr float kGearSliderWidth = 36.0f;
constexpr float kGearSliderHeight = 180.0f;
constexpr int kGearCount = 8;

// Drags and sliders are linear: no flags (the power of 1.0 of older releases).
constexpr ImGuiSliderFlags kLinear = ImGuiSliderFlags_None;

// The settings' names as the host's lookups take them, built once.
const std::string& nameOf(const Setting& setting) {
	static const std::array<std::string, kSettings.size()> names = [] {
		std::array<std::string, kSettings.size()> built;
		for (std::size_t i = 0; i < kSettings.size(); ++i) {
			built[i] = kSettings[i].name;
		}
		return built;
	}();
	return names[static_cast<std::size_t>(&setting - kSettings.data())];
}

// The gear rows of the table, gear 0 to 7.
const std::array<const Setting*, kGearCount>& gearSettings() {
	static const std::array<const Setting*, kGearCount> gears = [] {
		std::array<const Setting*, kGearCount> found{};
		for (const Setting& setting : kSettings) {
			if (setting.gear >= 0) {
				found[static_cast<std::size_t>(setting.gear)] = &setting;
			}
		}
		return found;
	}();
	return gears;
}

} // namespace

SettingsPagePass::SettingsPagePass(
	CVarManagerWrapper& console, GameWrapper& game, PageState& state, std::function<void()> saveConfig)
	: console_(console), game_(game), state_(state), saveConfig_(std::move(saveConfig)) {}

SettingsPagePass::~SettingsPagePass() {
	if (sectionOpen_) {
		ImGui::TreePop();
	}
}

CVarWrapper SettingsPagePass::lookUp(const Setting& setting) {
	CVarWrapper variable = console_.getCvar(nameOf(setting));
	if (!variable) {
		stop();
	}
	return variable;
}

void SettingsPagePass::stop() {
	stopped_ = true;
	if (sectionOpen_) {
		ImGui::TreePop();
		sectionOpen_ = false;
	}
}

void SettingsPagePass::written() {
	saveConfig_();
}

bool SettingsPagePass::checkbox(const Setting& setting) {
	if (stopped_) {
		return false;
	}
	CVarWrapper variable = lookUp(setting);
	if (!variable) {
		return false;
	}
	bool checked = variable.getBoolValue();
	if (ImGui::Checkbox(setting.page.label, &checked)) {
		variable.setValue(checked ? 1 : 0);
		written();
	}
	if (ImGui::IsItemHovered()) {
		ImGui::SetTooltip("%s", setting.page.tooltip);
	}
	return checked;
}

void SettingsPagePass::dragRow(const Setting& setting) {
	if (stopped_) {
		return;
	}
	CVarWrapper variable = lookUp(setting);
	if (!variable) {
		return;
	}
	const PageEntry& row = setting.page;
	const bool isInt = setting.type == SettingType::Int;
	if (row.widget == PageWidget::ResetDrag) {
		// "Reset" under the row's id; the value goes out with the setter of
		// the setting's type.
		ImGui::PushID(row.resetId);
		if (ImGui::Button("Reset")) {
			if (isInt) {
				variable.setValue(static_cast<int>(row.resetValue));
			} else {
				variable.setValue(static_cast<float>(row.resetValue));
			}
			written();
		}
		ImGui::PopID();
		ImGui::SameLine();
	}
	// Read after the reset button, so a reset is already visible here.
	const ValueTooltip tooltip = ValueTooltip::of(row);
	if (isInt) {
		int value = variable.getIntValue();
		if (ImGui::DragInt(row.label, &value, row.dragSpeed, static_cast<int>(row.dragMin),
				static_cast<int>(row.dragMax), row.format, kLinear)) {
			variable.setValue(value);
			written();
		}
		if (ImGui::IsItemHovered()) {
			tooltip.show(value);
		}
	} else {
		float value = variable.getFloatValue();
		if (ImGui::DragFloat(row.label, &value, row.dragSpeed, static_cast<float>(row.dragMin),
				static_cast<float>(row.dragMax), row.format, kLinear)) {
			variable.setValue(value);
			written();
		}
		if (ImGui::IsItemHovered()) {
			tooltip.show(value);
		}
	}
}

bool SettingsPagePass::section(const char* label) {
	if (stopped_ || !ImGui::TreeNode(label)) {
		return false;
	}
	sectionOpen_ = true;
	ImGui::Spacing();
	return true;
}

void SettingsPagePass::helpBlock(std::span<const char* const> texts) {
	if (stopped_) {
		return;
	}
	for (const char* text : texts) {
		ImGui::Spacing();
		state_.helpTextSizes.drawWrapped(text);
	}
	ImGui::NewLine();
	ImGui::TreePop();
	sectionOpen_ = false;
}

void SettingsPagePass::speedGraph(bool pluginOn) {
	if (!stopped_) {
		drawSpeedGraphRow(state_, game_, pluginOn);
	}
}

void SettingsPagePass::gearSliders() {
	if (stopped_) {
		return;
	}
	// All eight first: one missing gear stops the pass before its "Reset".
	const auto& rows = gearSettings();
	std::array<CVarWrapper, kGearCount> gears;
	for (std::size_t gear = 0; gear < rows.size(); ++gear) {
		gears[gear] = lookUp(*rows[gear]);
		if (stopped_) {
			return;
		}
	}

	ImGui::PushID(rows[0]->page.resetId);
	if (ImGui::Button("Reset")) {
		for (CVarWrapper& gear : gears) {
			gear.setValue(0);
		}
		state_.gearSliderMax = kGearSliderMaxAtLoad;
		written();
	}
	ImGui::PopID();
	ImGui::SameLine();

	for (int gear = 0; gear < kGearCount; ++gear) {
		CVarWrapper& variable = gears[static_cast<std::size_t>(gear)];
		int value = variable.getIntValue();
		// Before this slider is drawn, so a gear held at the top extends the
		// range of this and every following slider at once.
		raiseGearSliderMaxIfReached(state_.gearSliderMax, value);
		ImGui::PushID(gear);
		const bool last = gear == kGearCount - 1;
		// Only the last slider carries a visible label, which then reads as
		// the title of the whole row of sliders.
		if (ImGui::VSliderInt(last ? "Manual transmission" : "##v", ImVec2(kGearSliderWidth, kGearSliderHeight),
				&value, 0, state_.gearSliderMax, "%d", kLinear)) {
			variable.setValue(value);
			written();
		}
		if (ImGui::IsItemActive() || ImGui::IsItemHovered()) {
			char tooltip[64];
			std::snprintf(tooltip, sizeof tooltip, "Gear %d: %f km/h", gear + 1,
				static_cast<double>(speedInKmh(value)));
			ImGui::SetTooltip("%s", tooltip);
		}
		ImGui::PopID();
		if (!last) {
			ImGui::SameLine();
		}
	}
}

void SettingsPagePass::ballRemovalButton() {
	if (stopped_) {
		return;
	}
	int balls = 0;
	{
		// The same three tests as the removal itself, so the count is 0
		// exactly when pressing the button would remove nothing.
		ServerWrapper state = game_.GetCurrentGameState();
		if (!state.IsNull() && game_.IsInGame() && !game_.IsInOnlineGame()) {
			balls = state.GetGameBalls().Count();
		}
	}
	char label[80];
	std::snprintf(label, sizeof label, "Destroy all balls (current number of balls: %d)", balls);
	if (ImGui::Button(label)) {
		// Even with the plug-in off: the button is the user's explicit wish.
		game_.Execute([](GameWrapper* game) { destroyAllBalls(*game); });
	}
}

void SettingsPagePass::sameLine() {
	if (!stopped_) {
		ImGui::SameLine();
	}
}

void SettingsPagePass::spacing() {
	if (!stopped_) {
		ImGui::Spacing();
	}
}
