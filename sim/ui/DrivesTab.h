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

// The "Drives" tab of the settings UI: the drives recorded into out/drives/
// (where F5 writes them), newest first, each with its length, date and the
// preset it was recorded under, and Replay (the local car drives it again, a
// row a tick), Ghost (a see-through car follows it beside the game) and Race
// (the car put where it starts, its ghost started with it), and a button
// that takes the ghost away. The buttons hand
// sim_replay and sim_ghost lines to the game thread, as the console does;
// their answers show on the console.
class DrivesTab {
public:
	explicit DrivesTab(Host& host) : host_(host) {}

	using CommandRunner = TabCommands::Runner;
	// Without one (headless), the buttons say that the window runs them.
	void setCommandRunner(CommandRunner runner) { commands_.setRunner(std::move(runner)); }

	// Render thread, inside the settings window's tab bar; hidden() in the
	// frames where the tab is not in view.
	void draw();
	void hidden() { wasShown_ = false; }

	// Reads the folder again.
	void refresh();
	// The drives listed: file names in the folder, newest first.
	const std::vector<std::string>& names() const { return names_; }
	// What the list tells of each, in the order of names(): its length,
	// when it was recorded and the preset it was recorded under ("-" where
	// that is not known: a drive from before these were kept, or made
	// elsewhere).
	struct Shown {
		std::string length;
		std::string date;
		std::string preset;
	};
	const std::vector<Shown>& shown() const { return shown_; }
	void replay(const std::string& name);
	void ghost(const std::string& name);
	// The car put where the drive starts and its ghost started with it.
	void race(const std::string& name);
	void ghostOff();
	// What the tab last did, or why it could not.
	const std::string& status() const { return status_; }

	// The folder listed: out/drives/ of the folder the program started in,
	// where F5 puts its drives, unless set.
	const std::filesystem::path& folder() const { return folder_; }
	void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

private:
	void run(const std::string& line);
	static Shown shownOf(const std::filesystem::path& file);

	Host& host_;
	TabCommands commands_;
	std::filesystem::path folder_ = std::filesystem::path("out") / "drives";
	std::vector<std::string> names_;
	std::vector<Shown> shown_;
	std::string folderProblem_;
	std::string status_;
	bool wasShown_ = false;
};

} // namespace sim::ui
