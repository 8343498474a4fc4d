/*
 * Runs a script file line by line. Each line loses its comment and is parsed into commands. A line
 * whose first command starts with sim_ runs every command through the command table on the calling
 * thread; any other line goes whole to the host console on the game thread. The prelude lines run
 * first, then the atStart work, then the file's lines, and the table's finishers run last in every
 * case. Each line yields 0, 1 or 2; the run keeps the largest, and a 2 stops further lines.
 */
#include "sim/app/ScriptRunner.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>

#include "sim/console/ConsoleLine.h"
#include "sim/host/Host.h"
#include "sim/platform/WholeFile.h"

namespace sim::app {

std::string withoutComment(const std::string& line) {
	bool inQuotes = false;
	for (std::size_t i = 0; i < line.size(); ++i) {
		// A backslash inside quotes skips the next character, so an escaped quote neither ends the
		// quoted text nor lets a later '#' start a comment: `say "a\"#b" # c` is cut just after
		// the closing quote.
		if (line[i] == '\\' && inQuotes) {
			++i;
		} else if (line[i] == '"') {
			inQuotes = !inQuotes;
		} else if (line[i] == '#' && !inQuotes) {
			return line.substr(0, i);
		}
	}
	return line;
}

bool scriptExpectsCalls(const std::filesystem::path& script) {
	WholeFile read;
	try {
		// A file that cannot be read counts as having no call expectations; run reads it again and
		// reports the refusal itself.
		read = readWholeFile(script, kMaxLineFileSize);
	} catch (const Refused&) {
		return false; // the run says why
	}
	std::istringstream in(read.text);
	std::string line;
	while (std::getline(in, line)) {
		const ParsedLine parsed = parseConsoleLine(withoutComment(line));
		for (const auto& words : parsed.commands) {
			// Every command on every line is checked, not only the first of a line, and the first
			// match ends the scan.
			if (words.size() >= 2 && words[0] == "sim_expect" && (words[1] == "call" || words[1] == "nocall")) {
				return true;
			}
		}
	}
	return false;
}

ScriptRunner::ScriptRunner(Host& host, Worker& game, Worker& render, const CommandTable& commands)
	: host_(host), game_(game), render_(render), commands_(commands) {}

void ScriptRunner::flushConsole(std::ostream& out, std::ostream& err) {
	for (const auto& m : host_.takeConsoleOutput()) {
		(m.error ? err : out) << m.text << '\n';
	}
}

int ScriptRunner::run(const std::filesystem::path& script, std::ostream& out, std::ostream& err) {
	// Read as exec reads a file: a pipe, a device or a huge file is refused
	// before anything of it is read or waited for.
	WholeFile read;
	try {
		read = readWholeFile(script, kMaxLineFileSize);
	} catch (const Refused& e) {
		err << "not a script file: " << e.what() << '\n';
		return 2;
	}
	std::istringstream in(read.text);
	ScriptContext ctx{host_, "", 0, [this](std::function<void()> f) { game_.run(f); },
		[this](std::function<void()> f) { render_.run(f); },
		[](const std::string& p) {
			if (p.empty()) {
				throw ScriptError("no file name given (\"\")");
			}
			return std::filesystem::absolute(p).string();
		},
		&commands_};
	ctx.renderer = renderer_;
	ctx.windows = windows_;
	ctx.ghost = ghost_;
	int result = 0;
	// Lines given on the command line run first, as if they opened the script.
	ctx.file = "command line";
	// Prelude lines are numbered from 1 under the name "command line"; a 2 stops them, a 1 does
	// not.
	for (const std::string& line : prelude_) {
		if (result == 2) {
			break;
		}
		++ctx.line;
		result = std::max(result, runLine(ctx, line, out, err));
	}
	// atStart runs only when no prelude line gave a script error; a Refused from it is reported
	// against "command line" and ends the run with 2.
	if (result < 2 && atStart_) {
		try {
			atStart_(ctx);
		} catch (const Refused& e) {
			flushConsole(out, err);
			err << ctx.file << ": " << e.what() << '\n';
			result = 2;
		}
	}
	// The file's own numbering starts only when the run goes on, so after a failed prelude the
	// finishers still report under "command line".
	if (result < 2) {
		ctx.file = script.string();
		ctx.line = 0;
	}
	std::string raw;
	while (result < 2 && std::getline(in, raw)) {
		++ctx.line;
		// A trailing carriage return is dropped, so CRLF files parse like LF ones.
		if (!raw.empty() && raw.back() == '\r') {
			raw.pop_back();
		}
		result = std::max(result, runLine(ctx, raw, out, err));
	}
	// Finishers run even after a script error, and any failing finisher makes the result 2
	// whatever the lines gave.
	if (!finish(ctx, err)) {
		result = 2;
	}
	return result;
}

bool ScriptRunner::finish(ScriptContext& ctx, std::ostream& err) {
	bool ok = true;
	for (const auto& check : commands_.finishers()) {
		try {
			check(ctx);
		} catch (const std::exception& e) {
			err << ctx.file << ": " << e.what() << '\n';
			ok = false;
		}
	}
	return ok;
}

// Gives 2 for a line that does not parse, an unknown sim_ command, a refusal or any other
// exception; 1 for a failed expectation, which skips the line's later commands; 0 otherwise, blank
// and comment-only lines included.
int ScriptRunner::runLine(ScriptContext& ctx, const std::string& raw, std::ostream& out, std::ostream& err) {
	const std::string line = withoutComment(raw);
	const std::string where = ctx.file + ":" + std::to_string(ctx.line) + ": ";
	const ParsedLine parsed = parseConsoleLine(line);
	if (parsed.error) {
		flushConsole(out, err);
		err << where << "cannot read the line: " << *parsed.error << '\n';
		return 2;
	}
	if (parsed.commands.empty()) {
		return 0;
	}
	int result = 0;
	try {
		// The first command's first word chooses the path for the whole line: with sim_ every
		// command the line holds must be in the table, and without it the whole line, sim_ words
		// and all, goes to the console.
		if (parsed.commands[0][0].rfind("sim_", 0) == 0) {
			for (const auto& words : parsed.commands) {
				const ScriptCommand* command = commands_.find(words[0]);
				if (!command) {
					throw ScriptError("unknown command " + words[0]);
				}
				(*command)(ctx, std::vector<std::string>(words.begin() + 1, words.end()));
			}
		} else {
			bool ok = true;
			game_.run([&] {
				// The marker comes before the console call, so the trace shows which line caused
				// the plug-in calls that follow it.
				trace::Trace::get().marker("console", "line", line);
				ok = host_.console(line);
			});
			// On refusal the console's error messages are joined with "; " into one reason for
			// this line, while its other messages still go to out.
			if (!ok) {
				std::string reason;
				for (const auto& m : host_.takeConsoleOutput()) {
					if (m.error) {
						reason += (reason.empty() ? "" : "; ") + m.text;
					} else {
						out << m.text << '\n';
					}
				}
				err << where << reason << '\n';
				return 2;
			}
		}
	} catch (const Refused& e) {
		flushConsole(out, err);
		err << where << e.what() << '\n';
		return 2;
	} catch (const ExpectationFailed& e) {
		err << where << e.what() << '\n';
		// A failed expectation does not stop the run: result becomes 1 and console output is
		// flushed below as for a good line.
		result = 1;
	} catch (const std::exception& e) {
		// Whatever else went wrong is the script's error at this line.
		flushConsole(out, err);
		err << where << e.what() << '\n';
		return 2;
	}
	flushConsole(out, err);
	return result;
}

} // namespace sim::app
