#include "sim/ui/DrivesTab.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>

#include "sim/game/Figures.h"
#include "sim/host/Host.h"
#include "sim/workbench/DriveInfo.h"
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
	shown_.clear();
	for (const std::string& name : names_) {
		shown_.push_back(shownOf(folder() / name));
	}
}

namespace {

std::string secondsText(long ticks) {
	char text[32];
	std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ticks) / game::figures::kTicksPerSecond);
	return text;
}

// The date the recorder put in the name: drive-YYYYMMDD-HHMMSS[-N].csv.
std::string dateOfName(const std::string& name) {
	if (name.size() < 21 || name.compare(0, 6, "drive-") != 0 || name[14] != '-') {
		return "-";
	}
	const std::string d = name.substr(6, 8), t = name.substr(15, 6);
	if (!std::all_of(d.begin(), d.end(), ::isdigit) || !std::all_of(t.begin(), t.end(), ::isdigit)) {
		return "-";
	}
	return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + t.substr(0, 2) + ":" + t.substr(2, 2)
		+ ":" + t.substr(4, 2);
}

// Rows of a drive without its info: the lines after the header, counted for
// a file small enough to read at once.
std::string lengthOfFile(const std::filesystem::path& file) {
	std::error_code ec;
	const auto size = std::filesystem::file_size(file, ec);
	if (ec || size > (16u << 20)) {
		return "-";
	}
	std::ifstream in(file, std::ios::binary);
	long lines = 0;
	for (std::string line; std::getline(in, line);) {
		lines += line.empty() || line == "\r" ? 0 : 1;
	}
	return lines > 1 ? secondsText(lines - 1) : "-";
}

} // namespace

DrivesTab::Shown DrivesTab::shownOf(const std::filesystem::path& file) {
	const std::string name = file.filename().string();
	if (const auto info = workbench::readDriveInfo(file)) {
		return {secondsText(info->ticks), info->started, workbench::presetShown(*info)};
	}
	return {lengthOfFile(file), dateOfName(name), "-"};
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

void DrivesTab::race(const std::string& name) {
	run(quoted("sim_race", folder_ / name));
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
	ImGui::PushTextWrapPos(0.0f);
	ImGui::TextDisabled("Drives recorded with F5, in %s/. Replay drives the car again; Ghost shows it beside yours; "
						"Race puts your car where it starts, its ghost beside you.",
		folder().string().c_str());
	ImGui::PopTextWrapPos();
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
	if (names_.empty()) {
		return;
	}
	// Room between the columns, so that the figures read apart.
	ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8.0f, ImGui::GetStyle().CellPadding.y));
	if (!ImGui::BeginTable("##drives", 5, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
		ImGui::PopStyleVar();
		return;
	}
	ImGui::TableSetupColumn("");
	ImGui::TableSetupColumn("drive");
	ImGui::TableSetupColumn("length");
	ImGui::TableSetupColumn("recorded");
	ImGui::TableSetupColumn("under the preset", ImGuiTableColumnFlags_WidthStretch);
	ImGui::TableHeadersRow();
	for (std::size_t i = 0; i < names_.size(); ++i) {
		const std::string& name = names_[i];
		ImGui::PushID(name.c_str());
		ImGui::TableNextRow();
		ImGui::TableNextColumn();
		if (ImGui::SmallButton("Replay")) {
			replay(name);
		}
		ImGui::SameLine();
		if (ImGui::SmallButton("Ghost")) {
			ghost(name);
		}
		ImGui::SameLine();
		if (ImGui::SmallButton("Race")) {
			race(name);
		}
		ImGui::TableNextColumn();
		ImGui::TextUnformatted(name.c_str());
		ImGui::TableNextColumn();
		ImGui::TextUnformatted(shown_[i].length.c_str());
		ImGui::TableNextColumn();
		ImGui::TextUnformatted(shown_[i].date.c_str());
		ImGui::TableNextColumn();
		ImGui::TextUnformatted(shown_[i].preset.c_str());
		ImGui::PopID();
	}
	ImGui::EndTable();
	ImGui::PopStyleVar();
}

} // namespace sim::ui
