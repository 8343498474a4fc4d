#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sim/ui/TabCommands.h"

namespace sim {
class Host;
}

namespace sim::ui {

// The "Arena" tab of the settings UI: the standard arena and the tracks of
// the root's tracks/ folder, each with Drive (the arena switches to it and
// the cars stand at its spawn), the autopilot on and off, and the laps of
// the local car on the track. The buttons hand sim_arena and sim_autopilot
// lines to the game thread, as the console does; their answers show on the
// console.
class ArenaTab {
public:
	explicit ArenaTab(Host& host) : host_(host) {}

	using CommandRunner = TabCommands::Runner;
	// Without one (headless), the buttons say that the window runs them.
	void setCommandRunner(CommandRunner runner) { commands_.setRunner(std::move(runner)); }

	// Render thread, inside the settings window's tab bar; hidden() in the
	// frames where the tab is not in view.
	void draw();
	void hidden() { wasShown_ = false; }

	// Reads the folder again.
	void refresh();
	// The tracks listed: their names (the files' without .obj), sorted.
	const std::vector<std::string>& names() const { return names_; }
	void drive(const std::string& name);
	void standard();
	void autopilot(bool on);
	const std::string& status() const { return status_; }
	std::filesystem::path folder() const;

private:
	void run(const std::string& line);

	Host& host_;
	TabCommands commands_;
	std::vector<std::string> names_;
	std::string folderProblem_;
	std::string status_;
	bool wasShown_ = false;
};

} // namespace sim::ui
