/*
 * Runs console lines typed into the window: each line is parsed into commands, each command is
 * looked up in its own copy of the script command table, and only commands marked to run on the
 * console are run, in order, against the host and the shown ghost. Reports go to the console one
 * line each, and the first unknown, script-only or failing command prints an error and drops the
 * rest of the line.
 */
#include <filesystem>
#include <memory>

#include "sim/app/ScriptCommands.h"
#include "sim/app/ScriptInWindow.h"
#include "sim/console/ConsoleLine.h"
#include "sim/host/Host.h"

namespace sim::app {

namespace {

// The reason, led by the command's name unless it names it already.
std::string withCommand(const std::string& command, const std::string& reason) {
	// A reason is used as it is when it already starts with the command's name, so "sim_tick: N
	// must be at least 1" stays unchanged and "no car" becomes "sim_tick: no car".
	return reason.rfind(command, 0) == 0 ? reason : command + ": " + reason;
}

} // namespace

bool runsOnWindowConsole(const std::string& command) {
	// Built once, on the first call; a command with no help entry counts as not runnable on the
	// console.
	static const CommandTable table = consoleCommands();
	const CommandHelp* help = table.help(command);
	return help != nullptr && help->runs == Runs::alsoOnConsole;
}

std::function<void(const std::string& line)> interactiveCommands(Host& host, workbench::ShownGhost& ghost) {
	// The closure shares ownership of the table, which keeps the raw pointer passed to
	// ScriptContext valid as long as the closure lives; host and ghost are held by reference and
	// must outlive it.
	auto table = std::make_shared<CommandTable>(consoleCommands());
	return [&host, &ghost, table](const std::string& line) {
		const ParsedLine parsed = parseConsoleLine(line);
		if (parsed.error) {
			host.print("Cannot read \"" + excerpt(line) + "\": " + *parsed.error, true);
			return;
		}
		// On the console, game-thread work runs at once on the calling thread, render-thread work
		// is refused, and paths are made absolute against the current directory.
		ScriptContext ctx{host, "console", 0, [](std::function<void()> work) { work(); },
			[](std::function<void()>) { throw ScriptError("this command needs the render thread"); },
			[](const std::string& path) { return std::filesystem::absolute(path).string(); }, table.get(),
			[&host](const std::string& text) {
				// One console line per line of the report.
				std::size_t start = 0;
				while (start < text.size()) {
					// A trailing newline adds no empty line: "a\n" prints "a", while "a\n\nb"
					// prints "a", an empty line, then "b".
					const std::size_t end = text.find('\n', start);
					host.print(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
					if (end == std::string::npos) {
						break;
					}
					start = end + 1;
				}
			}};
		ctx.ghost = &ghost;
		// Commands that ran before a failure in the same line keep their effect.
		for (const auto& words : parsed.commands) {
			const ScriptCommand* command = table->find(words[0]);
			if (!command) {
				host.print("Unknown command or variable: " + excerpt(words[0]), true);
				return;
			}
			if (table->help(words[0])->runs != Runs::alsoOnConsole) {
				host.print(words[0] + " works in scripts only (brantel-sim --headless --script FILE)", true);
				return;
			}
			// Only Refused and ExpectationFailed are caught here and printed as errors; any other
			// exception leaves the closure.
			try {
				(*command)(ctx, std::vector<std::string>(words.begin() + 1, words.end()));
			} catch (const Refused& e) {
				host.print(withCommand(words[0], e.what()), true);
				return;
			} catch (const ExpectationFailed& e) {
				host.print(withCommand(words[0], e.what()), true);
				return;
			}
		}
	};
}

} // namespace sim::app
