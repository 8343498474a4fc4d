// brantel-sim: the simulated host. With a display it opens the game in a
// window; with --headless it runs a script and writes a trace.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/app/FreshRoot.h"
#include "sim/app/GhostSource.h"
#include "sim/app/ScriptCommands.h"
#include "sim/app/ScriptInWindow.h"
#include "sim/app/ScriptRunner.h"
#include "sim/app/Worker.h"
#include "sim/host/Host.h"
#include "sim/platform/Platform.h"
#include "sim/render/FrameRenderer.h"
#include "sim/ui/HostWindows.h"
#include "sim/window/Window.h"
#include "sim/workbench/CarRecording.h"
#include "sim/workbench/Ghost.h"

namespace {

std::filesystem::path programFolder() {
	const auto self = sim::platform::programFile();
	return self.empty() ? std::filesystem::current_path() : self.parent_path();
}

// The build lays out a ready root folder beside the program.
std::filesystem::path defaultRoot() {
	return programFolder().parent_path() / "root";
}

int run(int argc, char** argv) {
	CLI::App app{"brantel-sim: the simulated host for the Brantel plug-in"};
	bool headless = false;
	bool traceReads = false;
	bool fresh = false;
	bool listVariables = false;
	std::string script, traceFile, root, recordFile;
	std::vector<std::string> consoleLines;
	app.add_flag("--headless", headless, "Run without a window (needs --script)");
	app.add_option("--script", script, "Script to run")->check(CLI::ExistingFile);
	app.add_option("--trace", traceFile, "Write the trace of plug-in calls (JSON Lines) to this file");
	app.add_flag("--trace-reads", traceReads, "Trace the plug-in's reads too");
	app.add_option("--root", root, "Root folder with plugins/, data/ and cfg/ (default: the one beside the program)")
		->check(CLI::ExistingDirectory);
	app.add_flag("--fresh", fresh,
		"Run on a throwaway copy of the root's cfg/: every setting at its default, nothing saved into the root");
	app.add_option("--console", consoleLines, "A console line to run before the script (may be given more than once)");
	app.add_option("--record", recordFile, "Record per-tick telemetry from the start, as sim_record FILE.csv");
	app.add_flag("--variables", listVariables,
		"Print every console variable once the plug-ins are loaded (JSON Lines: name, value, default, min, max, "
		"description, whether a plug-in registered it) and exit");
	app.footer([] { return "\nScript commands (sim_help in a script or on the window's console):\n" + sim::app::commandList(); });
	try {
		app.parse(argc, argv);
	} catch (const CLI::ParseError& e) {
		return app.exit(e) == 0 ? 0 : 2;
	}
	// An empty name is no file: said, rather than the option left unheeded.
	for (const char* option : {"--trace", "--record"}) {
		const std::string& name = std::string_view(option) == "--trace" ? traceFile : recordFile;
		if (app.count(option) > 0 && name.empty()) {
			std::cerr << "brantel-sim: " << option << ": no file name given (\"\")\n";
			return 2;
		}
	}
	if (!traceFile.empty() && sim::app::sameFile(traceFile, recordFile)) {
		std::cerr << "brantel-sim: --trace and --record name one file (" << recordFile
				  << "): each needs a file of its own\n";
		return 2;
	}
	if (listVariables && (!script.empty() || !consoleLines.empty() || !recordFile.empty() || !traceFile.empty())) {
		std::cerr << "brantel-sim: --variables runs nothing: it goes alone (with --root and --fresh)\n";
		return 2;
	}
	headless = headless || listVariables;
	if (headless && script.empty() && !listVariables) {
		std::cerr << "brantel-sim: --headless needs --script FILE\n";
		return 2;
	}
	if (!headless && (!consoleLines.empty() || !recordFile.empty())) {
		std::cerr << "brantel-sim: --console and --record go with --headless --script FILE\n";
		return 2;
	}
	std::filesystem::path rootFolder = root.empty() ? defaultRoot() : std::filesystem::absolute(root);
	if (!std::filesystem::is_directory(rootFolder)) {
		std::cerr << "brantel-sim: root folder " << rootFolder << " does not exist\n";
		return 2;
	}
	sim::app::FreshRoot freshRoot;
	if (fresh) {
		std::string error;
		if (!freshRoot.make(rootFolder, error)) {
			std::cerr << "brantel-sim: " << error << "\n";
			return 2;
		}
		rootFolder = freshRoot.folder();
	}

	sim::Host& host = sim::Host::get();
	auto& trace = sim::trace::Trace::get();
	if (!traceFile.empty()) {
		try {
			trace.open(traceFile, traceReads);
		} catch (const sim::Refused& e) {
			std::cerr << "brantel-sim: " << e.what() << "\n";
			return 2;
		}
	}

	if (!headless) {
		// A script runs in the window as its first steps; one the window
		// cannot run is refused before the window opens.
		std::vector<sim::render::WindowStep> scriptSteps;
		if (!script.empty()) {
			std::string error;
			if (!sim::app::windowStepsOfScript(script, scriptSteps, error)) {
				std::cerr << "brantel-sim: " << error << "\n";
				return 2;
			}
		}
		host.reset(rootFolder);
		// The settings UI (F2) and the console (F6) take part in every frame;
		// sim_ lines typed on the console run there too, sim_ghost among them.
		sim::workbench::ShownGhost ghost;
		const auto simCommands = sim::app::interactiveCommands(host, ghost);
		// The page automation's frames are the window's own.
		sim::ui::HostWindows windows(host, [] {
			sim::render::FrameRenderer* renderer = sim::render::FrameRenderer::active();
			if (!renderer) {
				throw sim::ui::PageActionFailed("no frames are drawn in this process");
			}
			renderer->frame();
		});
		windows.console().setCommandRunner(simCommands);
		windows.settings().drives().setCommandRunner(simCommands);
		windows.settings().arena().setCommandRunner(simCommands);
		return sim::render::runWindow(host, windows, sim::app::ghostSourceOf(ghost), simCommands, std::move(scriptSteps));
	}

	int result = 0;
	{
		sim::app::Worker game("game");
		sim::app::Worker render("render");
		sim::workbench::ShownGhost ghost;
		std::unique_ptr<sim::render::FrameRenderer> renderer;
		// Call expectations need the plug-in's calls kept in memory; a script
		// without them runs at full speed.
		if (sim::app::scriptExpectsCalls(script)) {
			trace.capture(true, traceReads);
		}
		game.run([&] {
			host.reset(rootFolder);
			host.setGameThread();
		});
		render.run([&] {
			renderer = std::make_unique<sim::render::FrameRenderer>(host);
			renderer->setGhostSource(sim::app::ghostSourceOf(ghost));
		});
		game.run([&] { host.startup(); });
		if (listVariables) {
			// For tools that set variables from outside (brantel-sweep): the
			// names they may use, and the ranges a value is brought into.
			game.run([&] {
				auto& variables = host.variables();
				for (const auto& name : variables.names()) {
					const sim::ConsoleVariable* v = variables.find(name);
					nlohmann::json row{{"name", name}, {"value", variables.value(*v)}, {"default", v->defaultValue},
						{"description", v->description}, {"min", nullptr}, {"max", nullptr},
						{"plugin", v->owner != 0}};
					if (v->hasMin) {
						row["min"] = v->min;
					}
					if (v->hasMax) {
						row["max"] = v->max;
					}
					std::cout << row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
				}
				for (const auto& loaded : host.loadedPlugins()) {
					host.unloadPlugin(loaded);
				}
			});
			host.takeConsoleOutput();
			render.run([&] { renderer.reset(); });
			return 0;
		}

		// Before the first frame, so every frame a script draws has the host
		// windows in it and keeps the page's text for sim_ui.
		sim::ui::HostWindows windows(host, [&renderer] { renderer->frame(); });
		windows.settings().setTextCapture(true);
		const sim::app::CommandTable commands = sim::app::scriptCommands();
		sim::app::ScriptRunner runner(host, game, render, commands);
		runner.setFrames(renderer.get(), &windows);
		runner.setGhost(&ghost);
		// The console lines first: a run whose settings were refused records nothing.
		runner.setPrelude(consoleLines);
		// --record has a recording of its own: the script may record and stop
		// its own drives, and the whole run is still in this file.
		if (!recordFile.empty()) {
			runner.atStart([&](sim::app::ScriptContext& ctx) {
				const std::string file = ctx.resolvePath(recordFile);
				try {
					ctx.onGameThread([&] { sim::recording::start(host, file, sim::recording::Channel::Run); });
				} catch (const sim::Refused& e) {
					throw sim::app::ScriptError("--record: " + std::string(e.what()));
				}
			});
		}
		result = runner.run(script, std::cout, std::cerr);
		if (!recordFile.empty()) {
			try {
				game.run([&] { sim::recording::finish(host, nullptr, sim::recording::Channel::Run); });
			} catch (const sim::Refused& e) {
				std::cerr << "brantel-sim: --record: " << e.what() << "\n";
				result = 2;
			}
		}

		// Leaving the host unloads every plug-in, as the game does on exit.
		game.run([&] {
			for (const auto& name : host.loadedPlugins()) {
				host.unloadPlugin(name);
			}
		});
		for (const auto& m : host.takeConsoleOutput()) {
			(m.error ? std::cerr : std::cout) << m.text << '\n';
		}
		render.run([&] { renderer.reset(); });
	}
	try {
		trace.close();
	} catch (const sim::Refused& e) {
		std::cerr << "brantel-sim: the trace is incomplete: " << e.what() << "\n";
		return 2;
	}
	return result;
}

} // namespace

int main(int argc, char** argv) {
	// Nothing a user gives the program ends it with an uncaught exception.
	try {
		return run(argc, argv);
	} catch (const std::exception& e) {
		std::cerr << "brantel-sim: " << e.what() << "\n";
	}
	return 2;
}
