// sim_settings and sim_ui: the host settings UI and the page automation, on
// the render thread, where the page is drawn.
#include <iostream>

#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"
#include "sim/platform/WholeFile.h"
#include "sim/ui/HostWindows.h"

namespace sim::app {

namespace {

void expectArgs(const std::vector<std::string>& args, std::size_t count, const char* usage) {
	if (args.size() != count) {
		throw ScriptError(std::string("usage: ") + usage);
	}
}

// Runs the action on the render thread; an item the page did not draw is a
// failed expectation of the script, reported at its line.
void onPage(ScriptContext& ctx, const std::function<void(ui::PageAutomation&)>& action) {
	ctx.onRenderThread([&] {
		try {
			action(ui::hostWindows().automation());
		} catch (const ui::PageActionFailed& e) {
			throw ExpectationFailed(e.what());
		}
	});
}

void settingsCommand(ScriptContext& ctx, const std::vector<std::string>& args) {
	expectArgs(args, 1, "sim_settings show|hide");
	if (args[0] != "show" && args[0] != "hide") {
		throw ScriptError("usage: sim_settings show|hide");
	}
	const bool show = args[0] == "show";
	// From the next frame on.
	ctx.onRenderThread([show] { ui::hostWindows().settings().setShown(show); });
}

void writeText(ScriptContext& ctx, const std::string& target, const std::string& text) {
	if (target == "-") {
		std::cout << text << std::flush;
		return;
	}
	const std::string file = ctx.resolvePath(target);
	std::string error;
	if (!writeWholeFile(file, text, error)) {
		throw ScriptError("sim_ui text: " + error);
	}
}

void uiCommand(ScriptContext& ctx, const std::vector<std::string>& args) {
	static const char* const usage =
		"sim_ui open SECTION | close SECTION | click PATH | hover PATH | input PATH TEXT | text FILE|-";
	if (args.empty()) {
		throw ScriptError(std::string("usage: ") + usage);
	}
	const std::string& action = args[0];
	if (action == "open" || action == "close") {
		expectArgs(args, 2, "sim_ui open|close SECTION");
		const bool open = action == "open";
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
		ctx.onRenderThread([&] { text = ui::hostWindows().automation().pageText(); });
		writeText(ctx, args[1], text);
	} else {
		throw ScriptError(std::string("usage: ") + usage);
	}
}

} // namespace

void addUiCommands(CommandTable& table) {
	// Registered before the first frame, so every frame a script draws has
	// the host windows in it and keeps the page's text.
	ui::hostWindows().settings().setTextCapture(true);
	table.add("sim_settings", settingsCommand);
	table.add("sim_ui", uiCommand);
}

} // namespace sim::app
