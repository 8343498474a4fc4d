#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {
class Host;
}

namespace sim::app {

// A script line that is malformed or names what does not exist: the run
// stops with FILE:LINE and exit code 2.
struct ScriptError : std::runtime_error {
	using std::runtime_error::runtime_error;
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
};

using ScriptCommand = std::function<void(ScriptContext&, const std::vector<std::string>& args)>;

class CommandTable {
public:
	void add(std::string name, ScriptCommand command) { commands_[std::move(name)] = std::move(command); }
	const ScriptCommand* find(const std::string& name) const {
		auto it = commands_.find(name);
		return it == commands_.end() ? nullptr : &it->second;
	}
	// Work done when a script ends, however it ends (a recording finished
	// and checked); a ScriptError it throws makes the run fail.
	void atEnd(std::function<void(ScriptContext&)> finisher) { finishers_.push_back(std::move(finisher)); }
	const std::vector<std::function<void(ScriptContext&)>>& finishers() const { return finishers_; }

private:
	std::map<std::string, ScriptCommand> commands_;
	std::vector<std::function<void(ScriptContext&)>> finishers_;
};

// Each area of the simulated host adds its own sim_ commands.
void addGameCommands(CommandTable&
		table); // sim_echo, sim_status, sim_game, sim_car, sim_car_set, sim_tick, sim_event, sim_ball, sim_ball_set, sim_key
void addExpectCommand(CommandTable& table); // sim_expect
void addPhysicsCommands(CommandTable& table); // sim_physics, sim_input, sim_record, sim_tick_until
void addRenderCommands(CommandTable& table); // sim_camera, sim_frame, sim_screenshot
void addUiCommands(CommandTable& table); // sim_settings, sim_ui
void addReplayCommands(CommandTable& table); // sim_replay, sim_ghost
// sim_replay and sim_ghost where the game ticks by itself: the replay goes a
// row a tick with the game's own ticks (tickfeed).
void addLiveReplayCommands(CommandTable& table);

// Checks sim_input's arguments as sim_input does, changing nothing; throws
// ScriptError for the first bad one.
void checkInputArgs(const std::vector<std::string>& args);

// Runs a sim_ line typed on the window's console, on the game thread: the
// commands that make sense while the game runs by itself (sim_ball,
// sim_ball_set, sim_car, sim_car_set, sim_status, ...); their reports and
// errors go to the console.
std::function<void(const std::string& line)> interactiveCommands(Host& host);

// An argument or a field quoted for a message: control bytes escaped, and a
// long one cut short with its length said, so that a message stays a line.
std::string shownArg(std::string_view text);

// Whether two names reach one regular file: the same file when it exists,
// whatever links or spellings lead to it; the same path when it does not yet.
// Devices and pipes (a terminal, /dev/null) may take two outputs at once.
bool sameFile(const std::string& a, const std::string& b);

// Parses a number argument or throws ScriptError naming it.
float parseFloatArg(const std::string& text, const std::string& what);
int parseIntArg(const std::string& text, const std::string& what);
bool parseBoolArg(const std::string& text, const std::string& what);

} // namespace sim::app
