// sim_settings and sim_ui: the host settings UI and the page automation, on
// the render thread, where the page is drawn.
#include <iostream>

#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"
#include "sim/platform/WholeFile.h"
#include "sim/ui/HostWindows.h"

namespace sim::app {

namespace {

constexpr CommandHelp kSettingsHelp{"show | hide", "show or hide the host's settings UI, the plug-in's page in it"};
constexpr CommandHelp kUiHelp{"open SECTION | close SECTION | click PATH | hover PATH | input PATH TEXT | text FILE|-",
	"use the plug-in's settings page as a player does, or write the text it shows"};

// The count includes the action word, so `click PATH` needs 2.
void expectArgs(const std::vector<std::string>& args, std::size_t count, const char* usage) {
	if (args.size() != count) {
		throw ScriptError(std::string("usage: ") + usage);
	}
}

// Runs the action on the render thread; an item the page did not draw is a
// failed expectation of the script, reported at its line.
ui::HostWindows& windowsOf(const ScriptContext& ctx) {
	// A host without a settings UI leaves ctx.windows null, and every sim_settings and sim_ui
	// action checks this before any render-thread work.
	if (ctx.windows == nullptr) {
		throw ScriptError("this host draws no settings UI");
	}
	return *ctx.windows;
}

// The action runs on the render thread and is waited for. A PageActionFailed becomes
// ExpectationFailed, which the worker throws again on the script's thread, so the line counts as a
// failed expectation rather than a script error.
void onPage(ScriptContext& ctx, const std::function<void(ui::PageAutomation&)>& action) {
	ui::HostWindows& windows = windowsOf(ctx);
	ctx.onRenderThread([&] {
		try {
			action(windows.automation());
		} catch (const ui::PageActionFailed& e) {
			throw ExpectationFailed(e.what());
		}
	});
}

void settingsCommand(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1 || (args[0] != "show" && args[0] != "hide")) {
		throw ScriptError(usageOf("sim_settings", kSettingsHelp));
	}
	const bool show = args[0] == "show";
	// From the next frame on.
	ui::HostWindows& windows = windowsOf(ctx);
	// show is copied into the lambda and windows is captured by reference; the call waits, so both
	// are still there while it runs.
	ctx.onRenderThread([&windows, show] { windows.settings().setShown(show); });
}

void writeText(ScriptContext& ctx, const std::string& target, const std::string& text) {
	// `-` writes the page text to standard output and flushes at once.
	if (target == "-") {
		std::cout << text << std::flush;
		return;
	}
	// Any other target resolves as a script path; a refused write is a script error, not a failed
	// expectation.
	const std::string file = ctx.resolvePath(target);
	try {
		writeWholeFile(file, text);
	} catch (const Refused& e) {
		throw ScriptError("sim_ui text: " + std::string(e.what()));
	}
}

void uiCommand(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.empty()) {
		throw ScriptError(usageOf("sim_ui", kUiHelp));
	}
	const std::string& action = args[0];
	if (action == "open" || action == "close") {
		expectArgs(args, 2, "sim_ui open|close SECTION");
		const bool open = action == "open";
		// The lambdas capture args by reference, and onPage waits for the render thread, so args
		// outlives them.
		onPage(ctx, [&](ui::PageAutomation& page) { page.setOpen(args[1], open); });
	} else if (action == "click") {
		expectArgs(args, 2, "sim_ui click PATH");
		onPage(ctx, [&](ui::PageAutomation& page) { page.click(args[1]); });
	} else if (action == "hover") {
		expectArgs(args, 2, "sim_ui hover PATH");
		onPage(ctx, [&](ui::PageAutomation& page) { page.hover(args[1]); });
	} else if (action == "input") {
		expectArgs(args, 3, "sim_ui input PATH TEXT");
		onPage(ctx, [&](ui::PageAutomation& page) { page.input(args[1], args[2]); });
	} else if (action == "text") {
		expectArgs(args, 2, "sim_ui text FILE|-");
		std::string text;
		ui::HostWindows& windows = windowsOf(ctx);
		// The text is read on the render thread and written only after that call has returned.
		ctx.onRenderThread([&] { text = windows.automation().pageText(); });
		writeText(ctx, args[1], text);
	} else {
		throw ScriptError(usageOf("sim_ui", kUiHelp));
	}
}

} // namespace

void addUiCommands(CommandTable& table) {
	table.add("sim_settings", kSettingsHelp, settingsCommand);
	table.add("sim_ui", kUiHelp, uiCommand);
}

} // namespace sim::app
