// The tables of sim_ commands a run and the window's console know, and the
// help made from their rows.
#include <string>

#include "sim/app/ScriptCommands.h"

namespace sim::app {

namespace {

constexpr CommandHelp kHelpHelp{"[COMMAND]", "list the commands with their arguments, or say what one does",
	Runs::alsoOnConsole, {}, "list what the console runs, or say what one command does"};

// What the console takes besides its sim_ commands, said before them: a
// player at the console types settings far more often than commands.
constexpr std::string_view kConsoleLines =
	"The console runs any console line: NAME VALUE sets a setting (brantel_max_speed 3000), NAME alone prints it;\n"
	"writeconfig saves them; preset_save, preset_load, preset_list and preset_delete NAME; bind KEY \"LINE\",\n"
	"unbind KEY, binds; toggle NAME A B. And these sim_ commands, while the game runs:\n";

void describe(std::string& text, const CommandRow& row, bool console) {
	const std::string_view usage =
		console && !row.help.consoleUsage.empty() ? row.help.consoleUsage : row.help.usage;
	const std::string_view what = console && !row.help.consoleWhat.empty() ? row.help.consoleWhat : row.help.what;
	text += row.name;
	if (!usage.empty()) {
		text += ' ';
		text += usage;
	}
	text += "\n    ";
	text += what;
	text += '\n';
}

// The rows a reader of this table can run: on the console only those marked
// to run there, in the console's words.
std::string listOf(const CommandTable& table, bool console) {
	std::string text = console ? std::string(kConsoleLines) : std::string();
	for (const auto& row : table.rows()) {
		if (!console || row.help.runs == Runs::alsoOnConsole) {
			describe(text, row, console);
		}
	}
	return text;
}

void addHelp(CommandTable& table, bool console) {
	table.add("sim_help", kHelpHelp, [console](ScriptContext& ctx, const std::vector<std::string>& args) {
		if (args.size() > 1) {
			throw ScriptError(usageOf("sim_help", kHelpHelp));
		}
		if (args.empty()) {
			ctx.report(listOf(*ctx.commands, console));
			return;
		}
		const CommandHelp* help = ctx.commands->help(args[0]);
		if (!help || (console && help->runs != Runs::alsoOnConsole)) {
			throw ScriptError("sim_help: no command named " + shownArg(args[0])
				+ (help ? " on the console (it works in scripts)" : ""));
		}
		std::string text;
		describe(text, CommandRow{args[0], *help}, console);
		ctx.report(text);
	});
}

} // namespace

std::string usageOf(std::string_view name, const CommandHelp& help) {
	std::string text = "usage: ";
	text += name;
	if (!help.usage.empty()) {
		text += ' ';
		text += help.usage;
	}
	return text;
}

void CommandTable::add(std::string name, CommandHelp help, ScriptCommand command) {
	auto it = commands_.find(name);
	if (it != commands_.end()) {
		it->second.command = std::move(command);
		rows_[it->second.row].help = help;
		return;
	}
	commands_.emplace(name, Entry{std::move(command), rows_.size()});
	rows_.push_back(CommandRow{std::move(name), help});
}

CommandTable scriptCommands() {
	CommandTable table;
	addFieldCommands(table);
	addPhysicsCommands(table);
	addReplayCommands(table);
	addTrackCommands(table);
	addRenderCommands(table);
	addUiCommands(table);
	addExpectCommand(table);
	addHelp(table, false);
	return table;
}

CommandTable consoleCommands() {
	CommandTable table;
	addFieldCommands(table);
	addPhysicsCommands(table);
	addLiveReplayCommands(table);
	addTrackCommands(table);
	addExpectCommand(table);
	addHelp(table, true);
	return table;
}

std::string commandList() {
	return listOf(scriptCommands(), false);
}

} // namespace sim::app
