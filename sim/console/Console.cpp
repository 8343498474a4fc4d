#include "sim/console/Console.h"

#include <algorithm>
#include <utility>

#include "sim/console/ConfigFile.h"
#include "sim/console/ConsoleLine.h"
#include "sim/platform/WholeFile.h"
#include "sim/plugins/PluginCode.h"

namespace sim {

namespace {
// While a file of console lines runs, the errors of one line are gathered
// here so that the line is reported once, with its number. Reports of a file
// that the line ran in turn already name their own FILE:LINE and pass on as
// they are.
struct LineErrors {
	std::vector<std::string> own;
	std::vector<std::string> located;
};
thread_local LineErrors* tLineErrors = nullptr;
thread_local Console::ErrorCopy* tErrorCopy = nullptr;

class CollectLineErrors {
public:
	CollectLineErrors() : outer_(std::exchange(tLineErrors, &errors_)) {}
	~CollectLineErrors() { tLineErrors = outer_; }
	CollectLineErrors(const CollectLineErrors&) = delete;
	CollectLineErrors& operator=(const CollectLineErrors&) = delete;
	LineErrors& errors() { return errors_; }
	// Stops collecting; what was gathered stays readable.
	void end() { tLineErrors = outer_; }

private:
	LineErrors errors_;
	LineErrors* outer_;
};

// Files that run one another nest no deeper than this.
constexpr std::size_t kMaxFileDepth = 16;

bool isCommentOrBlank(std::string_view line) {
	const auto first = line.find_first_not_of(" \t");
	return first == std::string_view::npos || line.substr(first, 2) == "//" || line[first] == '#';
}

} // namespace

void Console::clear() {
	variables_.clear();
	std::lock_guard lock(mutex_);
	output_.clear();
	history_.clear();
}

void Console::setEcho(std::function<void(const ConsoleMessage&)> echo) {
	std::lock_guard lock(mutex_);
	echo_ = std::move(echo);
}

void Console::print(std::string text, bool error) {
	if (error && tLineErrors) {
		tLineErrors->own.push_back(std::move(text));
		return;
	}
	if (error && tErrorCopy) {
		tErrorCopy->errors.push_back(text);
	}
	ConsoleMessage message{std::move(text), error};
	std::function<void(const ConsoleMessage&)> echo;
	{
		std::lock_guard lock(mutex_);
		output_.push_back(message);
		history_.push_back(message);
		if (history_.size() > 2000) {
			history_.erase(history_.begin(), history_.begin() + 1000);
		}
		echo = echo_;
	}
	if (echo) {
		echo(message);
	}
}

Console::ErrorCopy::ErrorCopy() : outer_(std::exchange(tErrorCopy, this)) {}
Console::ErrorCopy::~ErrorCopy() {
	tErrorCopy = outer_;
}

void Console::addCommand(std::string name, Command run) {
	commands_[std::move(name)] = std::move(run);
}

std::vector<ConsoleMessage> Console::takeOutput() {
	std::lock_guard lock(mutex_);
	return std::exchange(output_, {});
}

std::vector<ConsoleMessage> Console::history() const {
	std::lock_guard lock(mutex_);
	return history_;
}

namespace {
// "NAME VALUE" with nothing to unquote or split: the commands the game's rules
// get every tick take this path, which allocates nothing of its own.
bool splitSimpleSet(std::string_view line, std::string_view& name, std::string_view& value) {
	// One pass for what would need unquoting or splitting, one for the words.
	for (const char c : line) {
		if (c == '"' || c == ';' || c == '\t' || c == '\r' || c == '\n' || c == '\\' || c == '\0') {
			return false;
		}
	}
	const std::size_t n = line.size();
	std::size_t i = 0;
	auto skip = [&](bool spaces) {
		while (i < n && (line[i] == ' ') == spaces) {
			++i;
		}
	};
	skip(true);
	const std::size_t nameStart = i;
	skip(false);
	if (i == nameStart || i == n) {
		return false;
	}
	name = line.substr(nameStart, i - nameStart);
	skip(true);
	const std::size_t valueStart = i;
	skip(false);
	if (i == valueStart) {
		return false;
	}
	value = line.substr(valueStart, i - valueStart);
	skip(true);
	return i == n;
}
} // namespace

void Console::printLocated(std::string text) {
	if (tLineErrors) {
		tLineErrors->located.push_back(std::move(text));
		return;
	}
	print(std::move(text), true);
}

bool Console::run(std::string_view line) {
	// Nothing a line holds may end the host: whatever goes wrong in running
	// it is reported as its error.
	try {
		return runLine(line);
	} catch (const std::exception& e) {
		print("Cannot run \"" + excerpt(line) + "\": " + e.what(), true);
	} catch (...) {
		print("Cannot run \"" + excerpt(line) + "\": an unexpected error", true);
	}
	return false;
}

namespace {
// Set while a plug-in's line runs on this thread (lines it runs may run more).
thread_local int pluginLines = 0;
} // namespace

bool Console::runForPlugin(std::string_view line) {
	++pluginLines;
	const bool ok = run(line);
	--pluginLines;
	return ok;
}

bool Console::runLine(std::string_view line) {
	std::string_view name, value;
	if (splitSimpleSet(line, name, value) && name != "exec" && name != "plugin" && name != "writeconfig") {
		if (ConsoleVariable* variable = variables_.find(name)) {
			return setVariable(*variable, std::string(value));
		}
	}
	const ParsedLine parsed = parseConsoleLine(line);
	if (parsed.error) {
		print("Cannot read \"" + excerpt(line) + "\": " + *parsed.error, true);
		return false;
	}
	bool ok = true;
	for (const auto& words : parsed.commands) {
		ok = runCommand(words) && ok;
	}
	return ok;
}

bool Console::runCommand(const std::vector<std::string>& words) {
	const std::string& name = words[0];
	if (name == "writeconfig") {
		if (words.size() != 1) {
			print("writeconfig takes no arguments", true);
			return false;
		}
		return writeConfig();
	}
	if (name == "exec") {
		if (words.size() != 2) {
			print("exec takes one file name", true);
			return false;
		}
		if (words[1].empty()) {
			print("exec: no file name given (\"\")", true);
			return false;
		}
		std::filesystem::path file = words[1];
		if (file.is_relative()) {
			file = root_ / "cfg" / file;
		}
		return execFile(file);
	}
	if (auto command = commands_.find(name); command != commands_.end()) {
		return command->second(words);
	}
	ConsoleVariable* variable = variables_.find(name);
	if (!variable) {
		print("Unknown command or variable: " + excerpt(name), true);
		return false;
	}
	if (words.size() == 1) {
		print(name + " = " + quoteValue(variables_.value(*variable)) + " - " + variable->description);
		return true;
	}
	if (words.size() > 2) {
		print(name + " takes one value; put a value with spaces in quotes", true);
		return false;
	}
	return setVariable(*variable, words[1]);
}

bool Console::setVariable(ConsoleVariable& variable, const std::string& value) {
	const bool pluginLine = pluginLines > 0;
	std::string clamped;
	{
		PluginCodeGuard guard;
		try {
			variables_.set(variable, value, &clamped);
		} catch (const Refused& e) {
			print(variable.name + ": " + e.what(), true);
			return false;
		}
	}
	if (!clamped.empty()) {
		print(variable.name + ": " + clamped);
	}
	if (!pluginLine) {
		variables_.noteSetByHand(variable);
		if (runningFiles_.empty()) {
			tellWhenPluginIsOff(variable);
		}
	}
	return true;
}

// A line typed or run by hand only: the saved configuration and presets set
// many at once, and one line for each would bury what they do say.
void Console::tellWhenPluginIsOff(const ConsoleVariable& variable) {
	if (variable.name == kPluginSwitch || !variable.name.starts_with(kPluginPrefix)) {
		return;
	}
	const ConsoleVariable* on = variables_.find(kPluginSwitch);
	if (on == nullptr || valueAsBool(variables_.value(*on))) {
		return;
	}
	print(variable.name + " " + variables_.value(variable) + " takes effect once the plug-in is on: F3 in the window, or "
		+ kPluginSwitch + " 1");
}

void Console::runSavedValuesOf(std::uintptr_t owner) {
	std::error_code ec;
	if (!std::filesystem::exists(configFile(), ec)) {
		return;
	}
	runFile(configFile(), [this, owner](const ConsoleCommand& words) {
		if (words.size() != 2) {
			return false;
		}
		const ConsoleVariable* v = variables_.find(words[0]);
		return v != nullptr && v->owner == owner;
	});
}

bool Console::execFile(const std::filesystem::path& file) {
	return runFile(file, {});
}

bool Console::runFile(const std::filesystem::path& file,
	const std::function<bool(const ConsoleCommand&)>& onlyCommands) {
	const std::string name = file.filename().string();
	// A pass over saved values runs nothing but single sets, which cannot
	// lead back to the file; every other file may, and is refused when it does.
	const bool guarded = !onlyCommands;
	if (guarded && runningFiles_.size() >= kMaxFileDepth) {
		print("exec: " + name + ": files run one another more than " + std::to_string(kMaxFileDepth) + " deep", true);
		return false;
	}
	WholeFile read;
	try {
		read = readWholeFile(file, kMaxLineFileSize);
	} catch (const Refused& e) {
		print("exec: " + std::string(e.what()), true);
		return false;
	}
	const std::pair<std::uint64_t, std::uint64_t> identity{read.device, read.inode};
	if (guarded) {
		if (std::find(runningFiles_.begin(), runningFiles_.end(), identity) != runningFiles_.end()) {
			print("exec: " + name + " is already being run", true);
			return false;
		}
		runningFiles_.push_back(identity);
	}
	struct Leave {
		std::vector<std::pair<std::uint64_t, std::uint64_t>>* files;
		~Leave() {
			if (files) {
				files->pop_back();
			}
		}
	} leave{guarded ? &runningFiles_ : nullptr};

	bool ok = true;
	const std::string_view text = read.text;
	int number = 0;
	for (std::size_t start = 0; start < text.size();) {
		const std::size_t end = std::min(text.find('\n', start), text.size());
		std::string_view line = text.substr(start, end - start);
		start = end + 1;
		++number;
		if (!line.empty() && line.back() == '\r') {
			line.remove_suffix(1);
		}
		if (isCommentOrBlank(line)) {
			continue;
		}
		if (onlyCommands) {
			const ParsedLine parsed = parseConsoleLine(line);
			if (parsed.error || parsed.commands.size() != 1 || !onlyCommands(parsed.commands[0])) {
				continue;
			}
		}
		CollectLineErrors collect;
		const bool applied = run(line);
		collect.end();
		LineErrors& errors = collect.errors();
		for (auto& located : errors.located) {
			printLocated(std::move(located));
		}
		ok = ok && applied;
		// A line whose only errors were reported by a file it ran needs no report of its own.
		if (errors.own.empty() && (applied || !errors.located.empty())) {
			continue;
		}
		std::string reason;
		for (const auto& e : errors.own) {
			reason += (reason.empty() ? "" : "; ") + e;
		}
		if (reason.empty()) {
			reason = "refused";
		}
		printLocated(name + ":" + std::to_string(number) + ": " + reason + (applied ? "" : " (line skipped)"));
	}
	return ok;
}

bool Console::writeConfig() {
	// Lines of variables this run does not know, and saved values nobody
	// changed, are written back as they were.
	SavedFile saved;
	try {
		saved = readSavedFile(configFile());
	} catch (const Refused& e) {
		print("writeconfig: " + std::string(e.what()) + "; nothing written", true);
		return false;
	}
	if (!saved.putAside.empty()) {
		print("writeconfig: " + saved.putAside + "; writing a new " + configFile().filename().string(), true);
	}
	try {
		writeFileAtomically(configFile(), variables_.configText(saved.text));
	} catch (const Refused& e) {
		print("writeconfig: " + std::string(e.what()), true);
		return false;
	}
	return true;
}

} // namespace sim
