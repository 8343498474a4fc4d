#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/text/Refused.h"
#include "sim/text/TextEscape.h"

namespace sim {
class Host;
}
namespace sim::render {
class FrameRenderer;
}
namespace sim::ui {
class HostWindows;
}
namespace sim::workbench {
class ShownGhost;
}

namespace sim::app {

// A script line that is malformed or names what does not exist: the run
// stops with FILE:LINE and exit code 2. What the host below refuses
// (Refused) is one of these at the line that handed it over.
struct ScriptError : Refused {
	using Refused::Refused;
};

// An expectation that did not hold, or a page item that was not drawn:
// reported with FILE:LINE; the run ends with exit code 1.
struct ExpectationFailed : std::runtime_error {
	using std::runtime_error::runtime_error;
};

// What a script command can reach. Work for the game or the render thread
// is handed over and waited for, so a script stays deterministic.
class CommandTable;

struct ScriptContext {
	Host& host;
	std::string file;
	int line = 0;
	std::function<void(std::function<void()>)> onGameThread;
	std::function<void(std::function<void()>)> onRenderThread;
	// Resolves a path named in a script: relative paths are taken from the
	// folder the program was started in.
	std::function<std::string(const std::string&)> resolvePath;
	// The commands of the run, for a command made of others (sim_replay).
	const CommandTable* commands = nullptr;
	// Where a command's report goes (sim_echo, sim_status, the id of an
	// added car): standard output in a script, the console in the window.
	std::function<void(const std::string&)> report = [](const std::string& text) {
		std::fputs(text.c_str(), stdout);
		std::fflush(stdout);
	};
	// What draws the run's frames and the host's windows in them (render
	// thread); none where a command cannot reach them (the window's console).
	render::FrameRenderer* renderer = nullptr;
	ui::HostWindows* windows = nullptr;
	// The ghost the run shows (sim_ghost); none where no frames show one.
	workbench::ShownGhost* ghost = nullptr;
};

using ScriptCommand = std::function<void(ScriptContext&, const std::vector<std::string>& args)>;

// Where a command makes sense: in a script only, or also typed on the
// window's console while the game runs by itself.
enum class Runs { inScripts, alsoOnConsole };

// What a command says of itself: the one line that the reference's table,
// sim_help and --help all show.
struct CommandHelp {
	std::string_view usage; // the arguments, as `sim_x USAGE`
	std::string_view what;
	Runs runs = Runs::inScripts;
	// What the window's console says instead, where the command's script form
	// holds what a player at the console has no use for; empty: the same.
	std::string_view consoleUsage = {};
	std::string_view consoleWhat = {};
};

// "usage: sim_x USAGE": the error of a line that does not fit the row.
std::string usageOf(std::string_view name, const CommandHelp& help);

struct CommandRow {
	std::string name;
	CommandHelp help;
};

class CommandTable {
public:
	// A name added again takes the place of the first (the window's own
	// sim_replay over the script's), keeping its row where it was.
	void add(std::string name, CommandHelp help, ScriptCommand command);
	const ScriptCommand* find(const std::string& name) const {
		auto it = commands_.find(name);
		return it == commands_.end() ? nullptr : &it->second.command;
	}
	const CommandHelp* help(const std::string& name) const {
		auto it = commands_.find(name);
		return it == commands_.end() ? nullptr : &rows_[it->second.row].help;
	}
	// In the order added, which is the order they are documented in.
	const std::vector<CommandRow>& rows() const { return rows_; }
	// Work done when a script ends, however it ends (a recording finished
	// and checked); a ScriptError it throws makes the run fail.
	void atEnd(std::function<void(ScriptContext&)> finisher) { finishers_.push_back(std::move(finisher)); }
	const std::vector<std::function<void(ScriptContext&)>>& finishers() const { return finishers_; }

private:
	struct Entry {
		ScriptCommand command;
		std::size_t row = 0;
	};
	std::map<std::string, Entry> commands_;
	std::vector<CommandRow> rows_;
	std::vector<std::function<void(ScriptContext&)>> finishers_;
};

// The commands of a script run (brantel-sim --script), sim_help among them.
CommandTable scriptCommands();
// The commands of the window's console: those marked to run there, in their
// form for a game that ticks by itself (a replay goes a row a tick with the
// game's own ticks), sim_help among them.
CommandTable consoleCommands();
// Where sim_screenshot writes a picture named without a folder: out/ of the
// folder the program runs in, as every other file a run makes, so that a
// script run from the top of the tree leaves no picture among the sources.
// A path with a folder is taken as given.
inline constexpr const char* kPictureFolder = "out";
std::string pictureFile(const std::string& given);
// Every command's row, for --help and the reference's table: the script's table.
std::string commandList();

// Each area of the simulated host adds its own sim_ commands, each with its
// row of help beside it.
void addFieldCommands(CommandTable& table);
void addExpectCommand(CommandTable& table);
void addPhysicsCommands(CommandTable& table);
void addRenderCommands(CommandTable& table);
void addUiCommands(CommandTable& table);
void addReplayCommands(CommandTable& table);
void addTrackCommands(CommandTable& table);
void addLiveReplayCommands(CommandTable& table);

// Checks sim_input's arguments as sim_input does, changing nothing; throws
// ScriptError for the first bad one.
void checkInputArgs(const std::vector<std::string>& args);

// Runs a sim_ line typed on the window's console, on the game thread: the
// commands of consoleCommands(); their reports and errors go to the console.
// ghost: the one the window's frames show.
std::function<void(const std::string& line)> interactiveCommands(Host& host, workbench::ShownGhost& ghost);

using sim::shownArg;

// Whether two names reach one regular file: the same file when it exists,
// whatever links or spellings lead to it; the same path when it does not yet.
// Devices and pipes (a terminal, /dev/null) may take two outputs at once.
bool sameFile(const std::string& a, const std::string& b);

// Parses a number argument or throws ScriptError naming it.
float parseFloatArg(const std::string& text, const std::string& what);
int parseIntArg(const std::string& text, const std::string& what);
bool parseBoolArg(const std::string& text, const std::string& what);

} // namespace sim::app
