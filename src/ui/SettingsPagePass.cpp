#include "SettingsPagePass.h"

#include <imgui.h>

#include <array>
#include <cstdio>

#include "Brantel.h"
#include "GearSliderBound.h"
#include "SpeedGraph.h"
#include "SpeedUnits.h"
#include "balls/BallRemoval.h"

namespace {

constexpr int kGearCount = 8;
constexpr std::array<const char*, kGearCount> kGearSettings = {
	"brantel_manual_transmission_0",
	"brantel_manual_transmission_1",
	"brantel_manual_transmission_2",
	"brantel_manual_transmission_3",
	"brantel_manual_transmission_4",
	"brantel_manual_transmission_5",
	"brantel_manual_transmission_6",
	"brantel_manual_transmission_7",
};
constexpr int kGearResetId = 14;
constexpr float kGearSliderWidth = 36.0f;
constexpr float kGearSliderHeight = 180.0f;

// Drags and sliders are linear: no flags (the power of 1.0 of older releases).
constexpr ImGuiSliderFlags kLinear = ImGuiSliderFlags_None;

// "Reset" under the row's id; when pressed, writes the value with the setter
// of its type.
template <class Value>
bool resetButton(int id, CVarWrapper& variable, Value resetValue) {
	ImGui::PushID(id);
	const bool pressed = ImGui::Button("Reset");
	if (pressed) {
		variable.setValue(resetValue);
	}
	ImGui::PopID();
	return pressed;
}

} // namespace

SettingsPagePass::SettingsPagePass(Brantel& plugin, CVarManagerWrapper& cvarManager,
	std::function<void()> saveConfig)
	: plugin_(plugin), cvarManager_(cvarManager), saveConfig_(std::move(saveConfig)) {}

SettingsPagePass::~SettingsPagePass() {
	if (sectionOpen_) {
		ImGui::TreePop();
	}
}

CVarWrapper SettingsPagePass::lookUp(const char* setting) {
	CVarWrapper variable = cvarManager_.getCvar(setting);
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

bool SettingsPagePass::checkbox(const char* setting, const char* label, const char* tooltip) {
	if (stopped_) {
		return false;
	}
	CVarWrapper variable = lookUp(setting);
	if (!variable) {
		return false;
	}
	bool checked = variable.getBoolValue();
	if (ImGui::Checkbox(label, &checked)) {
		variable.setValue(checked ? 1 : 0);
		written();
	}
	if (ImGui::IsItemHovered()) {
		ImGui::SetTooltip("%s", tooltip);
	}
	return checked;
}

void SettingsPagePass::intResetRow(int id, const char* setting, const char* label, int resetValue, IntDrag drag,
	ValueTooltip tooltip) {
	if (stopped_) {
		return;
	}
	CVarWrapper variable = lookUp(setting);
	if (!variable) {
		return;
	}
	if (resetButton(id, variable, resetValue)) {
		written();
	}
	ImGui::SameLine();
	intDragField(variable, label, drag, tooltip);
}

void SettingsPagePass::floatResetRow(int id, const char* setting, const char* label, float resetValue,
	FloatDrag drag, ValueTooltip tooltip) {
	if (stopped_) {
		return;
	}
	CVarWrapper variable = lookUp(setting);
	if (!variable) {
		return;
	}
	if (resetButton(id, variable, resetValue)) {
		written();
	}
	ImGui::SameLine();
	floatDragField(variable, label, drag, tooltip);
}

void SettingsPagePass::intField(const char* setting, const char* label, IntDrag drag, ValueTooltip tooltip) {
	if (stopped_) {
		return;
	}
	CVarWrapper variable = lookUp(setting);
	if (variable) {
		intDragField(variable, label, drag, tooltip);
	}
}

void SettingsPagePass::floatField(const char* setting, const char* label, FloatDrag drag, ValueTooltip tooltip) {
	if (stopped_) {
		return;
	}
	CVarWrapper variable = lookUp(setting);
	if (variable) {
		floatDragField(variable, label, drag, tooltip);
	}
}

void SettingsPagePass::intDragField(CVarWrapper& variable, const char* label, IntDrag drag, ValueTooltip tooltip) {
	// Read after the reset button, so a reset is already visible here.
	int value = variable.getIntValue();
	if (ImGui::DragInt(label, &value, drag.speed, drag.min, drag.max, "%d", kLinear)) {
		variable.setValue(value);
		written();
	}
	if (ImGui::IsItemHovered()) {
		tooltip.show(value);
	}
}

void SettingsPagePass::floatDragField(CVarWrapper& variable, const char* label, FloatDrag drag,
	ValueTooltip tooltip) {
	float value = variable.getFloatValue();
	if (ImGui::DragFloat(label, &value, drag.speed, drag.min, drag.max, drag.format, kLinear)) {
		variable.setValue(value);
		written();
	}
	if (ImGui::IsItemHovered()) {
		tooltip.show(value);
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
		ImGui::TextWrapped("%s", text);
	}
	ImGui::NewLine();
	ImGui::TreePop();
	sectionOpen_ = false;
}

void SettingsPagePass::speedGraph(bool pluginOn) {
	if (!stopped_) {
		drawSpeedGraphRow(plugin_, pluginOn);
	}
}

void SettingsPagePass::gearSliders() {
	if (stopped_) {
		return;
	}
	// All eight first: one missing gear stops the pass before its "Reset".
	std::array<CVarWrapper, kGearCount> gears;
	for (int gear = 0; gear < kGearCount; ++gear) {
		gears[static_cast<std::size_t>(gear)] = lookUp(kGearSettings[static_cast<std::size_t>(gear)]);
		if (stopped_) {
			return;
		}
	}

	ImGui::PushID(kGearResetId);
	if (ImGui::Button("Reset")) {
		for (CVarWrapper& gear : gears) {
			gear.setValue(0);
		}
		gearSliderMax = kGearSliderMaxAtLoad;
		written();
	}
	ImGui::PopID();
	ImGui::SameLine();

	for (int gear = 0; gear < kGearCount; ++gear) {
		CVarWrapper& variable = gears[static_cast<std::size_t>(gear)];
		int value = variable.getIntValue();
		// Before this slider is drawn, so a gear held at the top extends the
		// range of this and every following slider at once.
		raiseGearSliderMaxIfReached(value);
		ImGui::PushID(gear);
		const bool last = gear == kGearCount - 1;
		// Only the last slider carries a visible label, which then reads as
		// the title of the whole row of sliders.
		if (ImGui::VSliderInt(last ? "Manual transmission" : "##v", ImVec2(kGearSliderWidth, kGearSliderHeight),
				&value, 0, gearSliderMax, "%d", kLinear)) {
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
	GameWrapper& game = *plugin_.gameWrapper;
	int balls = 0;
	{
		// The same three tests as the removal itself, so the count is 0
		// exactly when pressing the button would remove nothing.
		ServerWrapper state = game.GetCurrentGameState();
		if (!state.IsNull() && game.IsInGame() && !game.IsInOnlineGame()) {
			balls = state.GetGameBalls().Count();
		}
	}
	char label[80];
	std::snprintf(label, sizeof label, "Destroy all balls (current number of balls: %d)", balls);
	if (ImGui::Button(label)) {
		// Even with the plug-in off: the button is the user's explicit wish.
		Brantel& plugin = plugin_;
		game.Execute([&plugin](GameWrapper*) { destroyAllBalls(*plugin.gameWrapper); });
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
