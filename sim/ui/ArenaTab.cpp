/*
 * The Arena tab's workings: it lists the .obj tracks in the root's tracks/ folder under checked
 * names, shows the local car's laps, and turns each button into a sim_arena or sim_autopilot line
 * for TabCommands. The list is read again each time the tab comes into view, and on Refresh.
 */
#include "sim/ui/ArenaTab.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>

#include "sim/host/Host.h"

namespace sim::ui {

namespace {

// What sim_arena takes for a name: letters, digits, '-' and '_'. A file
// named otherwise is not listed.
bool isTrackName(const std::string& name) {
	// "loop_2" passes; "my track" fails on the space; a 65-character name fails on length.
	return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
	});
}

// A time not yet known shows as "-"; 83.5 shows as "83.500 s".
std::string seconds(const std::optional<double>& s) {
	if (!s) {
		return "-";
	}
	char text[32];
	std::snprintf(text, sizeof text, "%.3f s", *s);
	return text;
}

} // namespace

std::filesystem::path ArenaTab::folder() const {
	return host_.root() / "tracks";
}

void ArenaTab::refresh() {
	names_.clear();
	folderProblem_.clear();
	std::error_code ec;
	// A missing folder and a check that fails both end here, with the list left empty.
	if (!std::filesystem::is_directory(folder(), ec)) {
		folderProblem_ = "No tracks: " + folder().string() + " is not there.";
		return;
	}
	std::filesystem::directory_iterator it(folder(), ec);
	// The first listing error ends the loop; the tracks found before it are still sorted and
	// listed, beside the problem.
	for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
		const std::filesystem::path& file = it->path();
		std::error_code typeError;
		// The file's type error is kept apart from ec, so an entry whose type cannot be read is
		// skipped without ending the listing.
		if (file.extension() == ".obj" && isTrackName(file.stem().string()) && it->is_regular_file(typeError)) {
			names_.push_back(file.stem().string());
		}
	}
	if (ec) {
		folderProblem_ = "Cannot list " + folder().string() + ": " + ec.message();
	}
	std::sort(names_.begin(), names_.end());
}

void ArenaTab::run(const std::string& line) {
	commands_.run(host_, line, "Only the window switches arenas", status_);
}

void ArenaTab::drive(const std::string& name) {
	// Listed names are plain words; anything else is not handed over.
	if (!isTrackName(name)) {
		status_ = "\"" + name + "\" is not a track's name";
		return;
	}
	run("sim_arena " + name);
}

void ArenaTab::standard() {
	run("sim_arena standard");
}

void ArenaTab::autopilot(bool on) {
	run(on ? "sim_autopilot on" : "sim_autopilot off");
}

void ArenaTab::draw() {
	// hidden() clears wasShown_, so the folder is read again whenever the tab returns to view.
	if (!wasShown_) {
		refresh();
		wasShown_ = true;
	}
	// Read once per frame, so the autopilot button and the lap line show the same state.
	const game::LapState laps = host_.lapState();
	ImGui::TextDisabled("The tracks in %s/. Drive puts the cars at a track's spawn; the autopilot follows its line.",
		folder().string().c_str());
	if (ImGui::Button("Refresh")) {
		refresh();
	}
	ImGui::SameLine();
	if (ImGui::Button("Standard arena")) {
		standard();
	}
	if (laps.onTrack) {
		ImGui::SameLine();
		if (ImGui::Button(laps.autopilot ? "Autopilot off" : "Autopilot on")) {
			autopilot(!laps.autopilot);
		}
	}
	if (!status_.empty()) {
		ImGui::SameLine();
		ImGui::TextUnformatted(status_.c_str());
	}
	if (laps.onTrack) {
		ImGui::Text("On %s: %d lap(s), last %s, best %s, this one %s", laps.track.c_str(), laps.laps,
			seconds(laps.lastLap).c_str(), seconds(laps.bestLap).c_str(), seconds(laps.currentLap).c_str());
	} else {
		ImGui::TextUnformatted("On the standard arena.");
	}
	ImGui::Separator();
	if (!folderProblem_.empty()) {
		ImGui::TextUnformatted(folderProblem_.c_str());
	}
	for (const std::string& name : names_) {
		// Every row's button is labelled "Drive"; the track name as the ID keeps the buttons
		// apart.
		ImGui::PushID(name.c_str());
		if (ImGui::Button("Drive")) {
			drive(name);
		}
		ImGui::SameLine();
		ImGui::TextUnformatted(name.c_str());
		ImGui::PopID();
	}
}

} // namespace sim::ui
