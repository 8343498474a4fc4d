/*
 * Draws the presets tab and turns its buttons into console lines that run on the game thread.
 * refresh reads the preset folder into names_ and descriptions_, which draw lists side by side.
 * run checks the name, marks the status pending and queues the line through host_.execute. The
 * queued task writes the answer and sets ran in the shared Outcome under its mutex, and the next
 * draw sees ran and reads the folder again. Deleting takes two steps: askToRemove opens a question
 * that confirmRemoval or cancelRemoval closes.
 */
#include "sim/ui/PresetsTab.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "sim/console/ConsoleVariables.h"
#include "sim/console/Presets.h"
#include "sim/host/Host.h"
#include "sim/text/TextEscape.h"
#include "sim/trace/Trace.h"

namespace sim::ui {

namespace {
const ImVec4 kErrorColour(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kPendingColour(0.7f, 0.7f, 0.7f, 1.0f);
} // namespace

// The Outcome is shared so that each queued task holds its own reference to it.
PresetsTab::PresetsTab(Host& host) : host_(host), outcome_(std::make_shared<Outcome>()) {}

void PresetsTab::refresh() {
	folderProblem_.clear();
	names_ = savedPresets(host_.root(), &folderProblem_);
	// The built-in defaults are appended after the saved presets, so they come last even when the
	// folder could not be read.
	names_.emplace_back(kDefaultsPreset);
	descriptions_.clear();
	for (const std::string& name : names_) {
		descriptions_.push_back(presetDescription(host_.root(), name));
	}
	// A selection or open delete question whose preset is no longer listed is dropped, so the
	// buttons do not act on a vanished name.
	if (std::find(names_.begin(), names_.end(), selected_) == names_.end()) {
		selected_.clear();
	}
	if (std::find(names_.begin(), names_.end(), removalAsked_) == names_.end()) {
		removalAsked_.clear();
	}
}

std::string PresetsTab::markOf(const std::string& name) const {
	// With nothing loaded, the empty lastLoaded compares unequal to every name, so no preset gets
	// a mark.
	if (host_.presetMemory().lastLoaded() != name) {
		return {};
	}
	return host_.presetMemory().changedSinceLoad(host_.variables()) ? "(loaded last, changed since)" : "(loaded last)";
}

PresetsTab::Status PresetsTab::status() const {
	// Copied under the lock, because the game thread may be writing it at the same moment.
	std::lock_guard lock(outcome_->mutex);
	return outcome_->status;
}

void PresetsTab::run(const std::string& command, const std::string& name, const std::string& done,
	const std::string& words) {
	// Checked here too, so that a bad name is answered at once and nothing
	// is handed over.
	if (auto problem = presetNameProblem(name)) {
		std::lock_guard lock(outcome_->mutex);
		// Fields are text, error, pending: an error that is not pending, since nothing was queued.
		outcome_->status = {*problem, true, false};
		return;
	}
	{
		std::lock_guard lock(outcome_->mutex);
		outcome_->status = {command + " " + name + " ...", false, true};
	}
	// A checked name needs no quotes.
	const std::string line = command + " " + (words.empty() ? name : words);
	Host& host = host_;
	std::shared_ptr<Outcome> outcome = outcome_;
	// Everything but host is captured by value, because the task runs later on the game thread,
	// after run has returned.
	host_.execute({0, [&host, outcome, line, done] {
					   Host::ErrorCopy copy;
					   trace::Trace::get().marker("console", "line", line);
					   const bool ok = host.console(line);
					   std::string errors;
					   for (const auto& e : copy.errors) {
						   errors += (errors.empty() ? "" : "\n") + e;
					   }
					   std::lock_guard lock(outcome->mutex);
					   // A refusal that reported no errors still shows, as "<line> was refused".
					   outcome->status = ok ? Status{done, false, false}
											: Status{errors.empty() ? line + " was refused" : errors, true, false};
					   // ran makes the next draw read the folder again, so a saved or deleted file
					   // shows up.
					   outcome->ran = true;
				   }});
}

void PresetsTab::select(const std::string& name) {
	// Choosing another preset drops an open delete question, which belonged to the one chosen
	// before.
	if (name != selected_) {
		removalAsked_.clear();
	}
	selected_ = name;
}

void PresetsTab::load(const std::string& name) {
	run("preset_load", name, "Loaded " + name);
}
void PresetsTab::remove(const std::string& name) {
	run("preset_delete", name, "Deleted " + name);
}
void PresetsTab::saveAs(const std::string& name, const std::string& description) {
	if (description.empty()) {
		run("preset_save", name, "Saved " + name);
		return;
	}
	// The description is a quoted word of the line, escaped: whatever it
	// holds, it is the command's one last word.
	std::string words = name + " \"";
	appendEscaped(words, description, Escapes::Console);
	run("preset_save", name, "Saved " + name, words + "\"");
}

void PresetsTab::askToRemove(const std::string& name) {
	removalAsked_ = name;
}

void PresetsTab::confirmRemoval() {
	if (!removalAsked_.empty()) {
		// The question is cleared before the line is queued, so the confirmation closes in this
		// same frame.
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
		// Reading and clearing ran in one locked step makes each finished command cause exactly
		// one refresh.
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
	// For example, a widest label of 120 px with an item spacing of 8 px puts the descriptions at
	// 144 px.
	descriptionColumn += 3.0f * ImGui::GetStyle().ItemSpacing.x;
	layout_ = Layout{};
	if (ImGui::BeginListBox("##presets", ImVec2(-1.0f, 8 * ImGui::GetTextLineHeightWithSpacing()))) {
		// Descriptions wrap in their column, each row as tall as its own, so
		// that every one shows whole however long.
		const float left = ImGui::GetCursorScreenPos().x;
		// At least 80 px wide, even when the labels take nearly the whole list, so a description
		// still has room to wrap.
		const float wrapWidth = std::max(ImGui::GetContentRegionAvail().x - descriptionColumn, 80.0f);
		layout_.listRight = left + ImGui::GetContentRegionAvail().x;
		for (std::size_t i = 0; i < names_.size(); ++i) {
			const std::string& name = names_[i];
			const std::string& description = descriptions_[i];
			// A row's selectable is as tall as its wrapped description; 0 keeps the default
			// single-line height.
			const float height = description.empty()
				? 0.0f
				: ImGui::CalcTextSize(description.c_str(), nullptr, false, wrapWidth).y;
			// Pushing the index keeps rows with equal labels apart.
			ImGui::PushID(static_cast<int>(i));
			if (ImGui::Selectable(labels[i].c_str(), name == selected_, ImGuiSelectableFlags_AllowItemOverlap,
					ImVec2(0.0f, height))) {
				select(name);
			}
			ImGui::PopID();
			if (!description.empty()) {
				ImGui::SameLine(descriptionColumn);
				ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
				// Greyed out, but not on the selection's colour, where it would not read.
				if (name == selected_) {
					ImGui::TextUnformatted(description.c_str());
				} else {
					ImGui::TextDisabled("%s", description.c_str());
				}
				ImGui::PopTextWrapPos();
				layout_.descriptionsRight = std::max(layout_.descriptionsRight, ImGui::GetItemRectMax().x);
			}
		}
		ImGui::EndListBox();
	}
	// The buttons stay where they are whatever is selected: nothing of
	// varying height comes between them and the list.
	const bool chosen = !selected_.empty();
	// Load and Delete are disabled while nothing is selected and while a delete question is open;
	// Delete is also disabled for the built-in defaults.
	ImGui::BeginDisabled(!chosen || !removalAsked_.empty());
	if (ImGui::Button("Load")) {
		load(selected_);
	}
	layout_.buttonsTop = ImGui::GetItemRectMin().y;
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
	ImGui::PushItemWidth(200.0f);
	// Enter in either field saves, just as the button does.
	bool entered = ImGui::InputText("Name", typedName_, sizeof typedName_, ImGuiInputTextFlags_EnterReturnsTrue);
	ImGui::SameLine();
	ImGui::PopItemWidth();
	ImGui::PushItemWidth(360.0f);
	entered |= ImGui::InputTextWithHint("Description", "what it is for (kept as it was when empty)", typedDescription_,
		sizeof typedDescription_, ImGuiInputTextFlags_EnterReturnsTrue);
	ImGui::PopItemWidth();
	ImGui::SameLine();
	if (ImGui::Button("Save as") || entered) {
		// The typed name is not checked here; run refuses a bad name before anything is queued.
		saveAs(typedName_, typedDescription_);
	}

	const Status shown = status();
	if (!shown.text.empty()) {
		// Red for an error, grey while pending, and otherwise the normal text colour.
		ImGui::PushStyleColor(ImGuiCol_Text,
			shown.error         ? kErrorColour
				: shown.pending ? kPendingColour
								: ImGui::GetStyleColorVec4(ImGuiCol_Text));
		ImGui::TextWrapped("%s", shown.text.c_str());
		ImGui::PopStyleColor();
	}
}

} // namespace sim::ui
