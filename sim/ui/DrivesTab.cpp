#include "sim/ui/DrivesTab.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "sim/host/Host.h"
#include "sim/text/TextEscape.h"

namespace sim::ui {

void DrivesTab::refresh() {
	names_.clear();
	folderProblem_.clear();
	std::error_code ec;
	if (!std::filesystem::is_directory(folder(), ec)) {
		folderProblem_ = "No drives yet: F5 records one into " + folder().string() + "/.";
		return;
	}
	std::filesystem::directory_iterator it(folder(), ec);
	for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
		const std::filesystem::path& file = it->path();
		std::error_code typeError;
		if (file.extension() == ".csv" && it->is_regular_file(typeError)) {
			names_.push_back(file.filename().string());
		}
	}
	if (ec) {
		folderProblem_ = "Cannot list " + folder().string() + ": " + ec.message();
	}
	// The recorder names drives by the time they started, a second drive in
	// one second with "-2" after the time: by name without ".csv", the
	// later sorts after.
	const auto stem = [](const std::string& name) { return std::string_view(name).substr(0, name.size() - 4); };
	std::sort(names_.begin(), names_.end(),
		[&](const std::string& a, const std::string& b) { return stem(a) > stem(b); });
}

void DrivesTab::run(const std::string& line) {
	commands_.run(host_, line, "Only the window runs drives", status_);
}

namespace {
// The name goes in quotes, escaped: whatever a file is called, it is one
// word of one command.
std::string quoted(const std::string& command, const std::filesystem::path& file) {
	std::string line = command + " \"";
	appendEscaped(line, file.string(), Escapes::Console);
	return line + "\"";
}
} // namespace

void DrivesTab::replay(const std::string& name) {
	run(quoted("sim_replay", folder_ / name));
}

void DrivesTab::ghost(const std::string& name) {
	run(quoted("sim_ghost", folder_ / name));
}

void DrivesTab::ghostOff() {
	run("sim_ghost off");
}

void DrivesTab::draw() {
	// The folder is read when the tab comes into view, and on Refresh.
	if (!wasShown_) {
		refresh();
		wasShown_ = true;
	}
	ImGui::TextDisabled("Drives recorded with F5, in %s/. Replay drives the car again; Ghost shows it beside yours.",
		folder().string().c_str());
	if (ImGui::Button("Refresh")) {
		refresh();
	}
	ImGui::SameLine();
	if (ImGui::Button("Ghost off")) {
		ghostOff();
	}
	// Beside the buttons, so that the list below stays where it is.
	if (!status_.empty()) {
		ImGui::SameLine();
		ImGui::TextUnformatted(status_.c_str());
	}
	ImGui::Separator();
	if (!folderProblem_.empty()) {
		ImGui::TextUnformatted(folderProblem_.c_str());
	}
	for (const std::string& name : names_) {
		ImGui::PushID(name.c_str());
		if (ImGui::Button("Replay")) {
			replay(name);
		}
		ImGui::SameLine();
		if (ImGui::Button("Ghost")) {
			ghost(name);
		}
		ImGui::SameLine();
		ImGui::TextUnformatted(name.c_str());
		ImGui::PopID();
	}
}

} // namespace sim::ui
