/*
 * Turns a script file into the WindowStep list the window plays back, checking every line before
 * any step runs. Each line loses its trailing carriage return and comment, is parsed into
 * commands, and becomes one step. sim_tick, sim_frame, sim_screenshot and sim_camera get their own
 * step kinds, while other lines go to the window console as text. The first bad line stops the
 * reading, with its file and line number in error.
 */
#include "sim/app/ScriptInWindow.h"

#include <optional>
#include <sstream>

#include "sim/app/ScriptCommands.h"
#include "sim/app/ScriptRunner.h"
#include "sim/console/ConsoleLine.h"
#include "sim/platform/WholeFile.h"
#include "sim/render/ViewCamera.h"

namespace sim::app {
namespace {

using render::WindowStep;

// sim_tick and sim_frame's count, as the headless commands take it.
long countOf(const std::vector<std::string>& words, const std::string& usage) {
	if (words.size() > 2) {
		throw ScriptError("usage: " + usage);
	}
	// words[0] is the command name itself, so a lone "sim_tick" waits one tick and "sim_tick 5"
	// waits five.
	const int n = words.size() == 1 ? 1 : parseIntArg(words[1], "N");
	if (n < 1) {
		throw ScriptError(words[0] + ": N must be at least 1");
	}
	return n;
}

WindowStep stepOf(const std::vector<std::string>& words, const std::string& line, int lineNumber) {
	WindowStep step;
	step.line = lineNumber;
	const std::string& name = words[0];
	if (name == "sim_tick") {
		step.kind = WindowStep::Kind::Wait;
		step.count = countOf(words, "sim_tick [N]");
	} else if (name == "sim_frame") {
		step.kind = WindowStep::Kind::Frames;
		step.count = countOf(words, "sim_frame [N]");
	} else if (name == "sim_screenshot") {
		if (words.size() != 2 || words[1].empty()) {
			throw ScriptError("usage: sim_screenshot FILE.png");
		}
		step.kind = WindowStep::Kind::Screenshot;
		// pictureFile runs here, while the script is read, so a bare "a.png" is already
		// "out/a.png" in the step.
		step.text = pictureFile(words[1]);
	} else if (name == "sim_camera") {
		if (words.size() != 2 || !render::cameraModeNamed(words[1])) {
			throw ScriptError("usage: sim_camera car | ball | arena");
		}
		step.kind = WindowStep::Kind::Camera;
		step.text = words[1];
	} else if (name.rfind("sim_", 0) != 0 || runsOnWindowConsole(name)) {
		step.kind = WindowStep::Kind::Console;
		step.text = line;
	} else {
		throw ScriptError(name + " does not run in the window (run the script with --headless)");
	}
	return step;
}

} // namespace

bool windowStepsOfScript(const std::filesystem::path& script, std::vector<WindowStep>& steps, std::string& error) {
	WholeFile read;
	try {
		read = readWholeFile(script, kMaxLineFileSize);
	} catch (const Refused& e) {
		error = "not a script file: " + std::string(e.what());
		return false;
	}
	std::istringstream in(read.text);
	std::string raw;
	int lineNumber = 0;
	while (std::getline(in, raw)) {
		++lineNumber;
		// getline keeps the carriage return of a CRLF line, so it is dropped here.
		if (!raw.empty() && raw.back() == '\r') {
			raw.pop_back();
		}
		const std::string line = withoutComment(raw);
		const ParsedLine parsed = parseConsoleLine(line);
		const std::string where = script.string() + ":" + std::to_string(lineNumber) + ": ";
		if (parsed.error) {
			error = where + "cannot read the line: " + *parsed.error;
			return false;
		}
		if (parsed.commands.empty()) {
			continue;
		}
		try {
			if (parsed.commands.size() == 1) {
				steps.push_back(stepOf(parsed.commands[0], line, lineNumber));
				continue;
			}
			// Several commands on a line go to the console together, so each
			// must be one it runs.
			const bool sim = parsed.commands[0][0].rfind("sim_", 0) == 0;
			for (const auto& words : parsed.commands) {
				if (stepOf(words, line, lineNumber).kind != WindowStep::Kind::Console
					|| (words[0].rfind("sim_", 0) == 0) != sim) {
					throw ScriptError(words[0] + " goes on a line of its own in the window");
				}
			}
			WindowStep step;
			step.kind = WindowStep::Kind::Console;
			step.text = line;
			step.line = lineNumber;
			steps.push_back(step);
		} catch (const Refused& e) {
			error = where + e.what();
			return false;
		}
	}
	return true;
}

} // namespace sim::app
