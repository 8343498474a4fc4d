#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/app/Worker.h"

namespace sim::app {

// Runs a script headless: sim_ commands through the command table, any other
// line on the host console, work handed to the game or render thread and
// waited for, so the same script gives the same trace.
class ScriptRunner {
public:
	ScriptRunner(Host& host, Worker& game, Worker& render, const CommandTable& commands);

	// 0: ran and every expectation held; 1: an expectation failed; 2: a script error.
	int run(const std::filesystem::path& script, std::ostream& out, std::ostream& err);
	// Lines run before the script's first, reported as "command line:N".
	void setPrelude(std::vector<std::string> lines) { prelude_ = std::move(lines); }
	// Work done once the prelude ran, before the script's first line; a
	// ScriptError from it is a script error of the command line.
	void atStart(std::function<void(ScriptContext&)> work) { atStart_ = std::move(work); }
	// The run's frames and the host's windows, for the commands that draw
	// or work the settings UI.
	void setFrames(render::FrameRenderer* renderer, ui::HostWindows* windows) {
		renderer_ = renderer;
		windows_ = windows;
	}
	// The ghost the run's frames show, for sim_ghost.
	void setGhost(workbench::ShownGhost* ghost) { ghost_ = ghost; }

private:
	int runLine(ScriptContext& ctx, const std::string& raw, std::ostream& out, std::ostream& err);
	std::vector<std::string> prelude_;
	std::function<void(ScriptContext&)> atStart_;
	void flushConsole(std::ostream& out, std::ostream& err);
	// Runs the table's end-of-script work; false when any of it failed.
	bool finish(ScriptContext& ctx, std::ostream& err);
	Host& host_;
	Worker& game_;
	Worker& render_;
	const CommandTable& commands_;
	render::FrameRenderer* renderer_ = nullptr;
	ui::HostWindows* windows_ = nullptr;
	workbench::ShownGhost* ghost_ = nullptr;
};

// The line without its comment: '#' outside quotes starts one.
std::string withoutComment(const std::string& line);

// Whether the script holds a call expectation (sim_expect call|nocall).
bool scriptExpectsCalls(const std::filesystem::path& script);

} // namespace sim::app
