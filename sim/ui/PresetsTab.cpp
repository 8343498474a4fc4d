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
	folderProblem_.clear();
	names_ = savedPresets(host_.root(), &folderProblem_);
	names_.emplace_back(kDefaultsPreset);
	descriptions_.clear();
	for (const std::string& name : names_) {
		descriptions_.push_back(presetDescription(host_.root(), name));
	}
	if (std::find(names_.begin(), names_.end(), selected_) == names_.end()) {
		selected_.clear();
	}
	if (std::find(names_.begin(), names_.end(), removalAsked_) == names_.end()) {
		removalAsked_.clear();
	}
}

std::string PresetsTab::markOf(const std::string& name) const {
	if (host_.presetMemory().lastLoaded() != name) {
		return {};
	}
	return host_.presetMemory().changedSinceLoad(host_.variables()) ? "(loaded last, changed since)" : "(loaded last)";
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

void PresetsTab::askToRemove(const std::string& name) {
	removalAsked_ = name;
}

void PresetsTab::confirmRemoval() {
	if (!removalAsked_.empty()) {
		remove(std::exchange(removalAsked_, {}));
	}
}

void PresetsTab::cancelRemoval() {
	removalAsked_.clear();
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
	const auto lastLoaded = host_.presetMemory().lastLoaded();
	if (lastLoaded) {
		ImGui::SameLine();
		ImGui::TextUnformatted(("loaded last: " + *lastLoaded
			+ (host_.presetMemory().changedSinceLoad(host_.variables()) ? ", a value changed since" : ", no value changed since"))
								   .c_str());
	}
	if (!folderProblem_.empty()) {
		ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
		ImGui::TextWrapped("%s", folderProblem_.c_str());
		ImGui::PopStyleColor();
	}
	std::vector<std::string> labels;
	float descriptionColumn = 0.0f; // right of the longest label
	for (const std::string& name : names_) {
		const std::string mark = markOf(name);
		labels.push_back(mark.empty() ? name : name + " " + mark);
		descriptionColumn = std::max(descriptionColumn, ImGui::CalcTextSize(labels.back().c_str()).x);
	}
	descriptionColumn += 3.0f * ImGui::GetStyle().ItemSpacing.x;
	if (ImGui::BeginListBox("##presets", ImVec2(-1.0f, 8 * ImGui::GetTextLineHeightWithSpacing()))) {
		for (std::size_t i = 0; i < names_.size(); ++i) {
			const std::string& name = names_[i];
			const std::string& label = labels[i];
			if (ImGui::Selectable(label.c_str(), name == selected_)) {
				if (name != selected_) {
					removalAsked_.clear();
				}
				selected_ = name;
			}
			if (!descriptions_[i].empty()) {
				ImGui::SameLine(descriptionColumn);
				ImGui::TextDisabled("%s", descriptions_[i].c_str());
			}
		}
		ImGui::EndListBox();
	}
	if (const auto at = std::find(names_.begin(), names_.end(), selected_); at != names_.end()) {
		const std::string& description = descriptions_[static_cast<std::size_t>(at - names_.begin())];
		ImGui::TextWrapped("%s: %s", selected_.c_str(), description.empty() ? "(no description)" : description.c_str());
	}
	const bool chosen = !selected_.empty();
	ImGui::BeginDisabled(!chosen || !removalAsked_.empty());
	if (ImGui::Button("Load")) {
		load(selected_);
	}
	ImGui::SameLine();
	ImGui::BeginDisabled(selected_ == kDefaultsPreset);
	if (ImGui::Button("Delete")) {
		askToRemove(selected_);
	}
	ImGui::EndDisabled();
	ImGui::EndDisabled();
	ImGui::SameLine();
	if (ImGui::Button("Refresh")) {
		refresh();
	}
	if (!removalAsked_.empty()) {
		// The file goes for good, a preset that came with the build too.
		ImGui::TextWrapped("Delete the preset %s (cfg/presets/%s.cfg) for good?", removalAsked_.c_str(),
			removalAsked_.c_str());
		if (ImGui::Button("Yes, delete")) {
			confirmRemoval();
		}
		ImGui::SameLine();
		if (ImGui::Button("Cancel")) {
			cancelRemoval();
		}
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
