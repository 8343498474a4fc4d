#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/console/ConsoleVariables.h"

namespace sim {

struct ConsoleMessage {
	std::string text;
	bool error = false;
};

// The host's console: its variables and commands, the lines it runs, what it
// printed, and the files of lines (exec, the configuration) it runs.
// Game thread, except where said.
class Console {
public:
	// ROOT holds cfg/, where relative exec names and the configuration are.
	explicit Console(const std::filesystem::path& root) : root_(root) {}

	// Forgets every variable, command output and history; commands stay.
	void clear();

	// Runs one console line (several commands separated by ';'). Returns false
	// when any command was refused; the reason went to the console output.
	bool run(std::string_view line);
	// The same for a line a plug-in runs: what it sets is not a person's
	// doing, so it is not noted as set by hand.
	bool runForPlugin(std::string_view line);
	// Runs a file of console lines; a bad line is reported with FILE:LINE and
	// skipped, the rest goes on. Only regular files of a sane size are run;
	// a file already being run (a loop of exec lines) is refused.
	bool execFile(const std::filesystem::path& file);
	// The one routine that runs the lines of a file. With onlyCommands, only
	// the lines of one command it accepts run (a pass over saved values).
	bool runFile(const std::filesystem::path& file,
		const std::function<bool(const std::vector<std::string>&)>& onlyCommands);
	// Runs the saved configuration's sets of the variables that owner
	// registered, so its saved values reach it through its change handlers.
	void runSavedValuesOf(std::uintptr_t owner);
	bool writeConfig();
	std::filesystem::path configFile() const { return root_ / "cfg" / "config.cfg"; }
	const std::filesystem::path& root() const { return root_; }

	// Any thread.
	void print(std::string text, bool error = false);
	std::vector<ConsoleMessage> takeOutput();
	std::vector<ConsoleMessage> history() const;
	// Called when the console prints, with the message.
	void setEcho(std::function<void(const ConsoleMessage&)> echo);

	ConsoleVariables& variables() { return variables_; }

	// A command of the host's own, beside exec and writeconfig. It gets every
	// word, its name first, and returns false when it refused (the reason
	// printed).
	using Command = std::function<bool(const std::vector<std::string>& words)>;
	void addCommand(std::string name, Command run);

	// While one lives, the errors printed on its thread are also kept in it,
	// for a caller that shows them somewhere else than the console.
	class ErrorCopy {
	public:
		ErrorCopy();
		~ErrorCopy();
		ErrorCopy(const ErrorCopy&) = delete;
		ErrorCopy& operator=(const ErrorCopy&) = delete;
		std::vector<std::string> errors;

	private:
		ErrorCopy* outer_;
	};

private:
	bool runLine(std::string_view line);
	bool runCommand(const std::vector<std::string>& words);
	// Sets a variable from a console line: a refusal is an error, a value
	// brought into the variable's range is told.
	bool setVariable(ConsoleVariable& variable, const std::string& value);
	void tellWhenPluginIsOff(const ConsoleVariable& variable);
	// An error that already names its FILE:LINE.
	void printLocated(std::string text);

	const std::filesystem::path& root_;
	ConsoleVariables variables_;
	mutable std::mutex mutex_;
	std::vector<ConsoleMessage> output_;
	std::vector<ConsoleMessage> history_;
	std::function<void(const ConsoleMessage&)> echo_;
	std::map<std::string, Command, std::less<>> commands_;
	// The files being run, one inside the other (device and inode).
	std::vector<std::pair<std::uint64_t, std::uint64_t>> runningFiles_;
};

} // namespace sim
