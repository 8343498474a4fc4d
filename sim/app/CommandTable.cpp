// The tables of sim_ commands a run and the window's console know, and the
// help made from their rows.
#include <string>

#include "sim/app/ScriptCommands.h"

namespace sim::app {

namespace {

constexpr CommandHelp kHelpHelp{"[COMMAND]", "list the commands with their arguments, or say what one does",
	Runs::alsoOnConsole};

void describe(std::string& text, const CommandRow& row) {
	text += row.name;
	if (!row.help.usage.empty()) {
		text += ' ';
		text += row.help.usage;
	}
	text += "\n    ";
	text += row.help.what;
	text += '\n';
}

// The rows a reader of this table can run: on the console only those marked
// to run there.
std::string listOf(const CommandTable& table, bool console) {
	std::string text;
	for (const auto& row : table.rows()) {
		if (!console || row.help.runs == Runs::alsoOnConsole) {
			describe(text, row);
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
		describe(text, CommandRow{args[0], *help});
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
