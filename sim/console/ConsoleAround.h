#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "sim/console/Console.h"

namespace sim {

// What the console's own commands (binds, presets) reach of the program
// around them: the console itself, and the two things only the host knows,
// the game thread and which plug-in owns a setting. The host hands one of
// these to them, so that nothing in this folder reaches back up into it.
class ConsoleAround {
public:
	struct GameThread {
		std::function<bool()> isThis;
		// Runs the work on the game thread with the next tick.
		std::function<void(std::function<void()>)> later;
	};
	using Ownership = std::function<bool(const ConsoleVariable&)>;

	ConsoleAround(Console& console, GameThread gameThread, Ownership ownedByLoadedPlugin)
		: console_(console), gameThread_(std::move(gameThread)), ownedByLoadedPlugin_(std::move(ownedByLoadedPlugin)) {}

	const std::filesystem::path& root() const { return console_.root(); }
	bool console(std::string_view line) { return console_.run(line); }
	bool execFile(const std::filesystem::path& file) { return console_.execFile(file); }
	bool writeConfig() { return console_.writeConfig(); }
	void print(std::string text, bool error = false) { console_.print(std::move(text), error); }
	ConsoleVariables& variables() { return console_.variables(); }
	void addCommand(std::string name, Console::Command run) { console_.addCommand(std::move(name), std::move(run)); }

	bool onGameThread() const { return gameThread_.isThis(); }
	void laterOnGameThread(std::function<void()> work) { gameThread_.later(std::move(work)); }
	// Whether a loaded plug-in owns the setting: only theirs go into presets.
	bool ownedByLoadedPlugin(const ConsoleVariable& variable) const { return ownedByLoadedPlugin_(variable); }

private:
	Console& console_;
	GameThread gameThread_;
	Ownership ownedByLoadedPlugin_;
};

} // namespace sim
