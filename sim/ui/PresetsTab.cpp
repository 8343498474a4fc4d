#include "sim/ui/PresetsTab.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "sim/console/ConsoleVariables.h"
#include "sim/console/Presets.h"
#include "sim/host/Host.h"
#include "sim/trace/Trace.h"

namespace sim::ui {

namespace {
const ImVec4 kErrorColour(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kPendingColour(0.7f, 0.7f, 0.7f, 1.0f);
} // namespace

PresetsTab::PresetsTab(Host& host) : host_(host), outcome_(std::make_shared<Outcome>()) {}

void PresetsTab::refresh() {
	names_ = savedPresets(host_);
	names_.emplace_back(kDefaultsPreset);
	if (std::find(names_.begin(), names_.end(), selected_) == names_.end()) {
		selected_.clear();
	}
}

PresetsTab::Status PresetsTab::status() const {
	std::lock_guard lock(outcome_->mutex);
	return outcome_->status;
}

void PresetsTab::run(const std::string& command, const std::string& name, const std::string& done) {
	// Checked here too, so that a bad name is answered at once and nothing
	// is handed over.
	if (auto problem = presetNameProblem(name)) {
		std::lock_guard lock(outcome_->mutex);
		outcome_->status = {*problem, true, false};
		return;
	}
	{
		std::lock_guard lock(outcome_->mutex);
		outcome_->status = {command + " " + name + " ...", false, true};
	}
	const std::string line = command + " " + name; // a checked name needs no quotes
	Host& host = host_;
	std::shared_ptr<Outcome> outcome = outcome_;
	host_.execute({0, [&host, outcome, line, done] {
					   Host::ErrorCopy copy;
					   trace::Trace::get().marker("console", "line", line);
					   const bool ok = host.console(line);
					   std::string errors;
					   for (const auto& e : copy.errors) {
						   errors += (errors.empty() ? "" : "\n") + e;
					   }
					   std::lock_guard lock(outcome->mutex);
					   outcome->status = ok ? Status{done, false, false}
											: Status{errors.empty() ? line + " was refused" : errors, true, false};
					   outcome->ran = true;
				   }});
}

void PresetsTab::load(const std::string& name) {
	run("preset_load", name, "Loaded " + name);
}
void PresetsTab::remove(const std::string& name) {
	run("preset_delete", name, "Deleted " + name);
}
void PresetsTab::saveAs(const std::string& name) {
	run("preset_save", name, "Saved " + name);
}

void PresetsTab::draw() {
	bool ran = false;
	{
		std::lock_guard lock(outcome_->mutex);
		ran = std::exchange(outcome_->ran, false);
	}
	// The folder is read when the tab comes into view and after each command,
	// not in every frame.
	if (!wasShown_ || ran) {
		refresh();
	}
	wasShown_ = true;

	ImGui::TextUnformatted("Presets (cfg/presets):");
	if (ImGui::BeginListBox("##presets", ImVec2(-1.0f, 8 * ImGui::GetTextLineHeightWithSpacing()))) {
		for (const std::string& name : names_) {
			const std::string label = name == kDefaultsPreset ? name + " (every setting at its default)" : name;
			if (ImGui::Selectable(label.c_str(), name == selected_)) {
				selected_ = name;
			}
		}
		ImGui::EndListBox();
	}
	const bool chosen = !selected_.empty();
	ImGui::BeginDisabled(!chosen);
	if (ImGui::Button("Load")) {
		load(selected_);
	}
	ImGui::SameLine();
	ImGui::BeginDisabled(selected_ == kDefaultsPreset);
	if (ImGui::Button("Delete")) {
		remove(selected_);
	}
	ImGui::EndDisabled();
	ImGui::EndDisabled();
	ImGui::SameLine();
	if (ImGui::Button("Refresh")) {
		refresh();
	}

	ImGui::Separator();
	ImGui::PushItemWidth(240.0f);
	const bool entered = ImGui::InputText("Name", typedName_, sizeof typedName_, ImGuiInputTextFlags_EnterReturnsTrue);
	ImGui::PopItemWidth();
	ImGui::SameLine();
	if (ImGui::Button("Save as") || entered) {
		saveAs(typedName_);
	}

	const Status shown = status();
	if (!shown.text.empty()) {
		ImGui::PushStyleColor(ImGuiCol_Text,
			shown.error         ? kErrorColour
				: shown.pending ? kPendingColour
								: ImGui::GetStyleColorVec4(ImGuiCol_Text));
		ImGui::TextWrapped("%s", shown.text.c_str());
		ImGui::PopStyleColor();
	}
}

} // namespace sim::ui
