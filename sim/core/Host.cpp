/*
 * The process-wide host runs console lines and files of them, keeps the console variables
 * including three game rules, loads and unloads plug-ins, and steps the simulated arena once per
 * tick. Plug-in code runs under a shared hold of pluginCodeLock_ through PluginCodeGuard, while
 * load and unload take it exclusively; a plugin load or unload line met while this thread holds a
 * guard goes to deferredLines_ and runs at the start of the next tick. print can be diverted by
 * the thread-local collectors CollectLineErrors and ErrorCopy, which lets runFile report each bad
 * line once with FILE:LINE. Hooks live in immutable snapshots rebuilt under hooksMutex_, and tick
 * keeps the world held through WorldHold while events, tasks and physics run.
 */
#include "Host.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>

#include "Binds.h"
#include "ConfigFile.h"
#include "ConsoleLine.h"
#include "PluginLoader.h"
#include "Presets.h"
#include "../platform/WholeFile.h"
#include "../platform/Platform.h"

namespace sim {

namespace {
// Counts the live PluginCodeGuards of this thread; only the outermost locks and unlocks, because a
// std::shared_mutex must not be share-locked twice by one thread.
thread_local int tGuardDepth = 0;

// While a file of console lines runs, the errors of one line are gathered
// here so that the line is reported once, with its number. Reports of a file
// that the line ran in turn already name their own FILE:LINE and pass on as
// they are.
struct LineErrors {
	// Errors printed by the line itself, reported later as one FILE:LINE message.
	std::vector<std::string> own;
	// Errors that already carry FILE:LINE, from files the line ran; they are passed on unchanged.
	std::vector<std::string> located;
};
// The innermost collector of this thread, or null; print and printLocated divert into it while it
// is set.
thread_local LineErrors* tLineErrors = nullptr;
thread_local Host::ErrorCopy* tErrorCopy = nullptr;

class CollectLineErrors {
public:
	// Installs itself and remembers the outer collector, so nested file runs restore it on
	// leaving.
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

// Blank or whitespace-only lines and lines whose first non-space character starts "//" or "#" are
// skipped; "  # x" is a comment.
bool isCommentOrBlank(std::string_view line) {
	const auto first = line.find_first_not_of(" \t");
	return first == std::string_view::npos || line.substr(first, 2) == "//" || line[first] == '#';
}

std::string lower(std::string s) {
	// The cast to unsigned char keeps tolower defined for bytes above 127; used to compare plug-in
	// names without regard to case.
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return s;
}

bool isPluginCommand(const ConsoleCommand& words) {
	return words.size() >= 2 && words[0] == "plugin" && (words[1] == "load" || words[1] == "unload");
}

// The game's own variables: number texts, "inf" lifts the top speed.
std::optional<float> parseRuleValue(const std::string& text, bool allowInfinity) {
	// Only these three spellings give infinity, and only when allowed. strtof must consume the
	// whole text and give a finite value, so "2300" gives 2300, while "23x", "" and "1e99"
	// (overflowing to infinity) are refused.
	if (allowInfinity && (text == "inf" || text == "INF" || text == "Inf")) return std::numeric_limits<float>::infinity();
	char* end = nullptr;
	const float f = std::strtof(text.c_str(), &end);
	if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(f)) return std::nullopt;
	return f;
}
} // namespace

PluginCodeGuard::PluginCodeGuard() {
	if (tGuardDepth++ == 0) Host::get().pluginCodeLock().lock_shared();
}
PluginCodeGuard::~PluginCodeGuard() {
	if (--tGuardDepth == 0) Host::get().pluginCodeLock().unlock_shared();
}
bool PluginCodeGuard::held() { return tGuardDepth > 0; }

// A function-local static, built once on first use, thread-safely.
Host& Host::get() {
	static Host host;
	return host;
}

// plugins_ is made in the initializer list; binds_ is made in the body, after the game variables
// exist, and gets a reference to this host.
Host::Host() : plugins_(std::make_unique<PluginLoader>()) {
	addGameVariables();
	binds_ = std::make_unique<Binds>(*this);
	addPresetCommands(*this);
}
Host::~Host() = default;

void Host::reset(std::filesystem::path root) {
	// loadedPlugins returns a copy of the names, so each unload can erase from the loaded list
	// without disturbing this loop.
	for (const auto& name : loadedPlugins()) unloadPlugin(name);
	root_ = std::move(root);
	variables_.clear();
	addGameVariables();
	{
		std::lock_guard lock(consoleMutex_);
		consoleOutput_.clear();
		consoleHistory_.clear();
	}
	{
		std::lock_guard lock(tasksMutex_);
		tasks_.clear();
		queuedEvents_.clear();
		deferredLines_.clear();
	}
	{
		std::lock_guard lock(worldMutex_);
		// Replaced under worldMutex_ so that readers on other threads never see a half-reset
		// world.
		arena_ = game::Arena{};
	}
	place_ = Place::Menu;
	localCarId_ = 0;
	tickCount_ = 0;
	frameCount_ = 0;
	refusedValues_ = 0;
	for (auto& key : heldKeys_) key.store(false);
	binds_->clear();
	gameThreadSet_.store(false); // the next game thread names itself again
}

// Each rule variable gets a change handler that parses the new text and writes it through a
// pointer to member into arena_.rules under worldMutex_.
void Host::addGameVariables() {
	auto rule = [this](const char* name, const char* value, const char* description, bool allowInfinity,
					 float game::Rules::*field) {
		ConsoleVariable v;
		v.name = name;
		v.defaultValue = value;
		v.description = description;
		ConsoleVariable& added = variables_.add(std::move(v));
		variables_.addHandler(added, {0, [this, allowInfinity, field, name](std::string oldValue, CVarWrapper cvar) {
			auto* var = reinterpret_cast<ConsoleVariable*>(cvar.memory_address);
			const auto parsed = parseRuleValue(variables_.value(*var), allowInfinity);
			if (!parsed) {
				print(std::string(name) + ": \"" + excerpt(variables_.value(*var)) + "\" is not a number; keeping " + oldValue, true);
				// Put the old text back without running the handlers again.
				var->value = oldValue;
				return;
			}
			std::lock_guard lock(worldMutex_);
			arena_.rules.*field = *parsed;
		}});
	};
	rule("sv_freeplay_maxspeed", "2300", "Top speed of cars in an offline game (inf: no limit)", true, &game::Rules::maxSpeed);
	rule("sv_soccar_boostmodifier", "1", "Strength of the boost", false, &game::Rules::boostModifier);
	rule("sv_soccar_gravity", "-650", "Gravity of the game (negative is down)", false, &game::Rules::gravity);
}

// ---------------------------------------------------------------- console

void Host::print(std::string text, bool error) {
	// While a line collector is set, an error goes only to it; runFile prints it later, through
	// print again, once the collector has ended.
	if (error && tLineErrors) {
		tLineErrors->own.push_back(std::move(text));
		return;
	}
	if (error && tErrorCopy) tErrorCopy->errors.push_back(text);
	ConsoleMessage message{std::move(text), error};
	std::function<void(const ConsoleMessage&)> echo;
	{
		std::lock_guard lock(consoleMutex_);
		consoleOutput_.push_back(message);
		consoleHistory_.push_back(message);
		// When a push reaches 2001 entries, the oldest 1000 are dropped, so the history never
		// holds more than 2000.
		if (consoleHistory_.size() > 2000) consoleHistory_.erase(consoleHistory_.begin(), consoleHistory_.begin() + 1000);
		// The callback is copied under the lock and called after it is released, so a callback
		// that prints again does not block on consoleMutex_.
		echo = onConsoleOutput;
	}
	if (echo) echo(message);
}

// ErrorCopies nest per thread; only the innermost receives copies, and the destructor puts the
// outer one back.
Host::ErrorCopy::ErrorCopy() : outer_(std::exchange(tErrorCopy, this)) {}
Host::ErrorCopy::~ErrorCopy() { tErrorCopy = outer_; }

// A later command of the same name replaces the earlier one. The names writeconfig, exec and
// plugin are matched in runCommand before this map is searched.
void Host::addCommand(std::string name, Command run) { commands_[std::move(name)] = std::move(run); }

std::vector<ConsoleMessage> Host::takeConsoleOutput() {
	std::lock_guard lock(consoleMutex_);
	// Hands over the messages printed since the last call and empties the list; consoleHistory_
	// keeps them.
	return std::exchange(consoleOutput_, {});
}

std::vector<ConsoleMessage> Host::consoleHistory() const {
	std::lock_guard lock(consoleMutex_);
	return consoleHistory_;
}

namespace {
// "NAME VALUE" with nothing to unquote or split: the commands the game's rules
// get every tick take this path, which allocates nothing of its own.
bool splitSimpleSet(std::string_view line, std::string_view& name, std::string_view& value) {
	// Quotes, ';', tabs, line breaks, backslashes and NUL bytes mean the full parser is needed.
	// Otherwise the line must be exactly two words among spaces: "  sv_soccar_gravity  -650 "
	// splits, but "a b c" and "a" do not.
	if (line.find_first_of("\";\t\r\n\\") != std::string_view::npos || line.find('\0') != std::string_view::npos) return false;
	const auto start = line.find_first_not_of(' ');
	if (start == std::string_view::npos) return false;
	const auto gap = line.find(' ', start);
	if (gap == std::string_view::npos) return false;
	const auto valueStart = line.find_first_not_of(' ', gap);
	if (valueStart == std::string_view::npos) return false;
	const auto valueEnd = line.find(' ', valueStart);
	if (valueEnd != std::string_view::npos && line.find_first_not_of(' ', valueEnd) != std::string_view::npos) return false;
	name = line.substr(start, gap - start);
	value = line.substr(valueStart, (valueEnd == std::string_view::npos ? line.size() : valueEnd) - valueStart);
	return true;
}
} // namespace

void Host::printLocated(std::string text) {
	// A nested run's FILE:LINE errors are sent up to the enclosing file's collector, or printed
	// once no file is running.
	if (tLineErrors) {
		tLineErrors->located.push_back(std::move(text));
		return;
	}
	print(std::move(text), true);
}

bool Host::console(std::string_view line) {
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

bool Host::runLine(std::string_view line) {
	std::string_view name, value;
	// Fast path for NAME VALUE on a known variable. exec, plugin and writeconfig are kept out so
	// that runCommand handles them, and a first word naming no variable falls through to the full
	// parser.
	if (splitSimpleSet(line, name, value) && name != "exec" && name != "plugin" && name != "writeconfig") {
		if (ConsoleVariable* variable = variables_.find(name)) {
			// Setting runs the variable's change handlers, which may be plug-in code.
			PluginCodeGuard guard;
			if (auto refused = variables_.set(*variable, std::string(value))) {
				print(std::string(name) + ": " + *refused, true);
				return false;
			}
			return true;
		}
	}
	const ParsedLine parsed = parseConsoleLine(line);
	if (parsed.error) {
		print("Cannot read \"" + excerpt(line) + "\": " + *parsed.error, true);
		return false;
	}
	bool ok = true;
	// runCommand comes before && so every command of the line runs even after an earlier one
	// failed.
	for (const auto& words : parsed.commands) ok = runCommand(words) && ok;
	return ok;
}

bool Host::runCommand(const std::vector<std::string>& words) {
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
		// "exec foo.cfg" runs ROOT/cfg/foo.cfg; an absolute path is used as given.
		if (file.is_relative()) file = root_ / "cfg" / file;
		return execFile(file);
	}
	if (name == "plugin") {
		if (isPluginCommand(words) && PluginCodeGuard::held()) {
			// Plug-in code asked to load or unload: that waits until no plug-in code runs.
			std::lock_guard lock(tasksMutex_);
			std::string text;
			// Each word is quoted again so the deferred line parses back into the same words.
			for (const auto& w : words) text += quoteValue(w) + ' ';
			deferredLines_.push_back(text);
			return true;
		}
		return runPluginCommand(words);
	}
	// Host commands are matched before variables.
	if (auto command = commands_.find(name); command != commands_.end()) return command->second(words);
	ConsoleVariable* variable = variables_.find(name);
	if (!variable) {
		print("Unknown command or variable: " + excerpt(name), true);
		return false;
	}
	// One word shows the value, two set it, more are refused.
	if (words.size() == 1) {
		print(name + " = " + quoteValue(variables_.value(*variable)) + " - " + variable->description);
		return true;
	}
	if (words.size() > 2) {
		print(name + " takes one value; put a value with spaces in quotes", true);
		return false;
	}
	PluginCodeGuard guard;
	if (auto refused = variables_.set(*variable, words[1])) {
		print(name + ": " + *refused, true);
		return false;
	}
	return true;
}

bool Host::runPluginCommand(const std::vector<std::string>& words) {
	if (words.size() == 2 && words[1] == "list") {
		for (const auto& n : loadedPlugins()) print(n);
		return true;
	}
	if (words.size() != 3 || (words[1] != "load" && words[1] != "unload")) {
		print("usage: plugin load NAME | plugin unload NAME | plugin list", true);
		return false;
	}
	return words[1] == "load" ? loadPlugin(words[2]) : unloadPlugin(words[2]);
}

bool Host::execFile(const std::filesystem::path& file) { return runFile(file, {}); }

bool Host::runFile(const std::filesystem::path& file, const std::function<bool(const ConsoleCommand&)>& onlyCommands) {
	const std::string name = file.filename().string();
	// A pass over saved values runs nothing but single sets, which cannot
	// lead back to the file; every other file may, and is refused when it does.
	const bool guarded = !onlyCommands;
	if (guarded && runningFiles_.size() >= kMaxFileDepth) {
		print("exec: " + name + ": files run one another more than " + std::to_string(kMaxFileDepth) + " deep", true);
		return false;
	}
	std::string error;
	const auto read = readWholeFile(file, kMaxLineFileSize, error);
	if (!read) {
		print("exec: " + error, true);
		return false;
	}
	// Device and inode identify the file, so the same file reached through another path or a link
	// still counts as already running.
	const std::pair<std::uint64_t, std::uint64_t> identity{read->device, read->inode};
	if (guarded) {
		if (std::find(runningFiles_.begin(), runningFiles_.end(), identity) != runningFiles_.end()) {
			print("exec: " + name + " is already being run", true);
			return false;
		}
		runningFiles_.push_back(identity);
	}
	// Pops this file from runningFiles_ on every way out of the function.
	struct Leave {
		std::vector<std::pair<std::uint64_t, std::uint64_t>>* files;
		~Leave() {
			if (files) files->pop_back();
		}
	} leave{guarded ? &runningFiles_ : nullptr};

	bool ok = true;
	const std::string_view text = read->text;
	int number = 0;
	for (std::size_t start = 0; start < text.size();) {
		const std::size_t end = std::min(text.find('\n', start), text.size());
		std::string_view line = text.substr(start, end - start);
		start = end + 1;
		++number;
		if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
		if (isCommentOrBlank(line)) continue;
		if (onlyCommands) {
			const ParsedLine parsed = parseConsoleLine(line);
			// In a filtered pass, lines that do not parse, hold several commands or are not
			// accepted are passed over in silence.
			if (parsed.error || parsed.commands.size() != 1 || !onlyCommands(parsed.commands[0])) continue;
		}
		CollectLineErrors collect;
		const bool applied = console(line);
		// Ended before reporting, so this line's reports go to the outer collector or the console
		// rather than back into this one.
		collect.end();
		LineErrors& errors = collect.errors();
		for (auto& located : errors.located) printLocated(std::move(located));
		ok = ok && applied;
		// A line whose only errors were reported by a file it ran needs no report of its own.
		if (errors.own.empty() && (applied || !errors.located.empty())) continue;
		// A line refused with no message of its own is reported as "refused". An applied line that
		// still printed errors is reported without "(line skipped)".
		std::string reason;
		for (const auto& e : errors.own) reason += (reason.empty() ? "" : "; ") + e;
		if (reason.empty()) reason = "refused";
		printLocated(name + ":" + std::to_string(number) + ": " + reason + (applied ? "" : " (line skipped)"));
	}
	return ok;
}

bool Host::writeConfig() {
	// Lines of variables this run does not know, and saved values nobody
	// changed, are written back as they were.
	std::string saved;
	std::string error;
	std::error_code ec;
	// A config that cannot be read for any reason other than not existing aborts the write, so its
	// unknown lines are not lost.
	if (std::filesystem::status(configFile(), ec).type() != std::filesystem::file_type::not_found) {
		auto read = readWholeFile(configFile(), kMaxLineFileSize, error);
		if (!read) {
			print("writeconfig: " + error + "; nothing written", true);
			return false;
		}
		saved = std::move(read->text);
	}
	if (!writeFileAtomically(configFile(), variables_.configText(saved), error)) {
		print("writeconfig: " + error, true);
		return false;
	}
	return true;
}

// ---------------------------------------------------------------- plug-ins

std::vector<std::string> Host::loadedPlugins() const {
	std::vector<std::string> names;
	for (const auto& p : plugins_->loaded) names.push_back(p->name);
	return names;
}

bool Host::ownedByLoadedPlugin(const ConsoleVariable& variable) const {
	// A variable with owner 0 never counts as owned by a plug-in.
	return std::any_of(plugins_->loaded.begin(), plugins_->loaded.end(),
		[&](const auto& p) { return variable.owner != 0 && p->id == variable.owner; });
}

// Checks the name, refuses a case-insensitive duplicate, finds the library, then opens it and adds
// it to the list under the exclusive lock. onLoad runs under a shared guard, the settings page is
// published after that, and outside startup the saved values of the plug-in's variables are
// applied.
bool Host::loadPlugin(const std::string& name) {
	if (!PluginLoader::validName(name)) {
		print("plugin load: \"" + excerpt(name) + "\" is not a plug-in name (letters, digits, '_', '-', '.')", true);
		return false;
	}
	for (const auto& p : plugins_->loaded) {
		if (lower(p->name) == lower(name)) {
			print("plugin load: " + p->name + " is already loaded", true);
			return false;
		}
	}
	const auto file = plugins_->find(root_ / "plugins", name);
	if (file.empty()) {
		print("plugin load: no plug-in library " + name + platform::libraryExtension() + " in " + (root_ / "plugins").string(), true);
		return false;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		// Waits until plug-in code on every other thread has left its guard.
		std::unique_lock exclusive(pluginCodeLock_);
		std::string error;
		plugin = plugins_->open(file, error);
		if (!plugin) {
			exclusive.unlock();
			print("plugin load: " + error, true);
			return false;
		}
		trace::Trace::get().marker("load", "plugin", plugin->name);
		plugin->object->cvarManager = std::make_shared<CVarManagerWrapper>(plugin->id);
		plugin->object->gameWrapper = std::make_shared<GameWrapper>(plugin->id);
		LoadedPlugin* raw = plugin.get();
		plugins_->loaded.push_back(std::move(plugin));
		// Released before the guard below share-locks the same mutex on this thread.
		exclusive.unlock();
		// onLoad is plug-in code like any other: it runs under a shared hold.
		PluginCodeGuard guard;
		raw->object->onLoad();
		if (raw->settingsWindow) {
			if (imguiContext_) raw->settingsWindow->BindImGuiContext(reinterpret_cast<std::uintptr_t>(imguiContext_));
			raw->settingsTitle = raw->settingsWindow->GetSettingsName();
			// Only now, fully set up, does the page reach the render thread.
			std::lock_guard pagesLock(pagesMutex_);
			pages_.push_back({raw->name, raw->settingsTitle, raw->settingsWindow});
		}
		print("Loaded plug-in " + raw->name + " (" + raw->info->displayName + ", " + raw->info->versionString + ")");
		// During startup, config.cfg runs once after every plug-in has loaded, so this per-plug-in
		// pass is skipped.
		if (!startingUp_) applySavedValues(raw->id);
	}
	return true;
}

void Host::applySavedValues(std::uintptr_t plugin) {
	// Saved values reach the plug-in through its change handlers, as they
	// would had the configuration been run after loading it.
	std::error_code ec;
	if (!std::filesystem::exists(configFile(), ec)) return;
	// Only a line of one command with two words, naming a variable this plug-in owns, runs; lines
	// for other variables in the file are passed over.
	runFile(configFile(), [this, plugin](const ConsoleCommand& words) {
		if (words.size() != 2) return false;
		const ConsoleVariable* v = variables_.find(words[0]);
		return v != nullptr && v->owner == plugin;
	});
}

bool Host::unloadPlugin(const std::string& name) {
	auto it = std::find_if(plugins_->loaded.begin(), plugins_->loaded.end(),
		[&](const auto& p) { return lower(p->name) == lower(name); });
	if (it == plugins_->loaded.end()) {
		print("plugin unload: " + excerpt(name) + " is not loaded", true);
		return false;
	}
	// Called from plug-in code, the unload waits for the next tick's deferred lines.
	if (PluginCodeGuard::held()) {
		std::lock_guard lock(tasksMutex_);
		deferredLines_.push_back("plugin unload " + quoteValue(name));
		return true;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		// The plug-in leaves the list and its page leaves pages_ before onUnload runs, so the
		// render thread no longer sees its page. plugin outlives the block so its name can be
		// printed after the library is closed.
		std::unique_lock exclusive(pluginCodeLock_);
		plugin = std::move(*it);
		plugins_->loaded.erase(it);
		{
			std::lock_guard pagesLock(pagesMutex_);
			std::erase_if(pages_, [&](const SettingsPage& page) { return page.window == plugin->settingsWindow; });
		}
		plugin->object->onUnload();
		forgetPlugin(plugin->id);
		plugins_->close(*plugin);
		trace::Trace::get().marker("unload", "plugin", plugin->name);
	}
	print("Unloaded plug-in " + plugin->name);
	return true;
}

// Drops every hook, drawable, task and change handler of the id. Rebuilding the snapshots stops
// the next event from reaching the plug-in.
void Host::forgetPlugin(std::uintptr_t plugin) {
	{
		std::lock_guard lock(hooksMutex_);
		std::erase_if(hooks_, [plugin](const Hook& h) { return h.plugin == plugin; });
		std::erase_if(drawables_, [plugin](const Drawable& d) { return d.plugin == plugin; });
		rebuildVehicleInputHandlers();
	}
	{
		std::lock_guard lock(tasksMutex_);
		std::erase_if(tasks_, [plugin](const PendingTask& t) { return t.plugin == plugin; });
	}
	variables_.removeHandlers(plugin);
}

void Host::startup() {
	// Order matters: temporaries are cleared first, plug-ins load with startingUp_ set, binds
	// load, then config.cfg gives every plug-in its saved values in one pass.
	removeStaleTemporaries(configFile());
	std::error_code ec;
	const auto plugins = root_ / "cfg" / "plugins.cfg";
	startingUp_ = true;
	if (std::filesystem::exists(plugins, ec)) execFile(plugins);
	startingUp_ = false;
	binds_->load();
	if (std::filesystem::exists(configFile(), ec)) execFile(configFile());
}

// ---------------------------------------------------------------- the game

namespace {
// Asked by nearly every plug-in call, so kept where it costs one load.
__attribute__((tls_model("initial-exec"))) thread_local bool tIsGameThread = false;
} // namespace

void Host::setGameThread() {
	tIsGameThread = true;
	gameThreadSet_.store(true);
}

// Until some thread calls setGameThread, every thread counts as the game thread; afterwards only
// the threads that called it do.
bool Host::onGameThread() const { return tIsGameThread || !gameThreadSet_.load(std::memory_order_relaxed); }

void Host::rebuildVehicleInputHandlers() {
	auto handlers = std::make_shared<std::vector<EventHandler>>();
	for (const auto& h : hooks_)
		if (h.event == kEventSetVehicleInput) handlers->push_back(h.handler);
	// The old vectors are replaced, not changed, so an event or tick still holding the old pointer
	// goes on over an unchanged list.
	vehicleInputHandlers_ = std::move(handlers);
	hookSnapshot_ = std::make_shared<const std::vector<Hook>>(hooks_);
}

namespace {
__attribute__((tls_model("initial-exec"))) thread_local int tWorldHolds = 0;
} // namespace

Host::WorldHold::WorldHold(Host& host) : host_(host) {
	// The per-thread count lets worldHeldHere answer, and only the outermost hold locks and
	// unlocks.
	if (tWorldHolds++ == 0) host_.worldMutex_.lock();
}

Host::WorldHold::~WorldHold() {
	if (--tWorldHolds == 0) host_.worldMutex_.unlock();
}

bool Host::worldHeldHere() { return tWorldHolds > 0; }

void Host::addHook(Hook hook) {
	std::lock_guard lock(hooksMutex_);
	hooks_.push_back(std::move(hook));
	rebuildVehicleInputHandlers();
}

void Host::removeHooks(std::uintptr_t plugin, const std::string& event) {
	std::lock_guard lock(hooksMutex_);
	std::erase_if(hooks_, [&](const Hook& h) { return h.plugin == plugin && h.event == event; });
	rebuildVehicleInputHandlers();
}

void Host::addDrawable(Drawable drawable) {
	std::lock_guard lock(hooksMutex_);
	drawables_.push_back(std::move(drawable));
}

void Host::execute(PendingTask task) {
	std::lock_guard lock(tasksMutex_);
	tasks_.push_back(std::move(task));
}

void Host::runPendingTasks() {
	std::vector<PendingTask> due;
	{
		std::lock_guard lock(tasksMutex_);
		// Swapped out so the lock is free while tasks run; tasks queued by a running task wait for
		// the next tick.
		due.swap(tasks_);
	}
	for (auto& t : due) t.run();
}

void Host::runDeferredLines() {
	std::vector<std::string> lines;
	{
		std::lock_guard lock(tasksMutex_);
		lines.swap(deferredLines_);
	}
	// Runs at the start of a tick with no guard held, so a deferred plug-in load or unload can go
	// ahead.
	for (const auto& l : lines) console(l);
}

void Host::queueEvent(std::string name) {
	std::lock_guard lock(tasksMutex_);
	queuedEvents_.push_back(std::move(name));
}

void Host::raiseEvent(const std::string& name) {
	// Guard and hold nest per thread, so this works inside tick too. Only the snapshot pointer is
	// copied, so hooks added by a handler first hear the next raise.
	PluginCodeGuard guard;
	WorldHold world(*this);
	if (trace::Trace::get().active()) trace::Trace::get().marker("event", "name", name);
	std::shared_ptr<const std::vector<Hook>> hooks;
	{
		std::lock_guard lock(hooksMutex_);
		hooks = hookSnapshot_;
	}
	if (!hooks) return;
	for (const auto& h : *hooks)
		if (h.event == name) h.handler(name);
}

void Host::tick(int count) {
	for (int i = 0; i < count; ++i) {
		// Order per tick: deferred lines, queued events, pending tasks, then for each car its
		// input event and physics, then the balls.
		runDeferredLines();
		{
			PluginCodeGuard guard;
			WorldHold world(*this);
			std::vector<std::string> events;
			{
				std::lock_guard lock(tasksMutex_);
				events.swap(queuedEvents_);
			}
			for (const auto& e : events) raiseEvent(e);
			runPendingTasks();
			// The world is held for the whole tick, physics included.
			tickCars_.clear();
			// Ids are gathered first, so a handler that adds or removes cars cannot upset the
			// loop; a car gone by its turn is not found and is skipped.
			for (const auto& c : arena_.cars()) tickCars_.push_back(c.id);
			for (auto id : tickCars_) {
				raiseVehicleInput();
				if (auto* car = arena_.car(id)) arena_.stepCar(*car);
			}
			arena_.stepBalls();
			for (const int team : arena_.goalsOfLastTick()) trace::Trace::get().marker("goal", "team", team);
		}
		// Counted after the world is released.
		const long n = ++tickCount_;
		trace::Trace::get().marker("tick", "n", static_cast<long long>(n));
	}
}

void Host::raiseVehicleInput() {
	// Raised per car; the handlers see no car argument, as in the game.
	static const std::string name(kEventSetVehicleInput);
	std::shared_ptr<const std::vector<EventHandler>> handlers;
	{
		std::lock_guard lock(hooksMutex_);
		handlers = vehicleInputHandlers_;
	}
	if (!handlers) return;
	// Each handler runs once per car, so with three cars a handler runs three times a tick.
	for (const auto& h : *handlers) h(name);
}

void Host::setPlace(Place where) {
	const Place before = place_.exchange(where);
	// Setting the same place again does nothing. Otherwise the arena is emptied and the local car
	// forgotten; entering a game adds a ball, which raises the add-ball event.
	if (before == where) return;
	{
		std::lock_guard lock(worldMutex_);
		arena_.cars().clear();
		arena_.clearBalls();
		arena_.resetScore();
	}
	localCarId_ = 0;
	if (where != Place::Menu) spawnBall(); // a game starts with its ball
}

std::uint32_t Host::spawnLocalCar(game::Vec3 location, float pitch, float yaw, float roll) {
	{
		std::lock_guard lock(worldMutex_);
		// Any earlier local car is removed first, so there is at most one; the slot recorded is
		// the last index of cars() after the add.
		if (localCarId_ != 0) arena_.removeCar(localCarId_);
		localCarId_ = arena_.addCar(location, pitch, yaw, roll).id;
		localCarSlot_ = static_cast<std::uint32_t>(arena_.cars().size() - 1);
	}
	raiseEvent(kEventSetPlayerData);
	return localCarId_;
}

void Host::despawnLocalCar() {
	std::lock_guard lock(worldMutex_);
	if (localCarId_ != 0) arena_.removeCar(localCarId_);
	localCarId_ = 0;
}

game::CarState* Host::localCar() {
	const auto id = localCarId_.load(std::memory_order_relaxed);
	// Relaxed load: the caller holds worldMutex, which orders the arena itself.
	return id == 0 ? nullptr : arena_.car(id);
}

void Host::spawnBall() {
	{
		std::lock_guard lock(worldMutex_);
		// At the centre, resting on the floor at its own radius.
		arena_.addBall({0, 0, game::Arena::kBallRadius});
	}
	raiseEvent(kEventAddGameBall);
}

void Host::clearBalls() {
	std::lock_guard lock(worldMutex_);
	arena_.clearBalls();
}

// ---------------------------------------------------------------- keys

void Host::setKey(const std::string& name, bool held) {
	const int index = keyIndex(name);
	// Only indices 1000 to 1127 are kept, and index 1005 goes to slot 5; other names are ignored.
	if (index >= kFirstKeyIndex && index < kFirstKeyIndex + kKeyCount)
		heldKeys_[static_cast<std::size_t>(index - kFirstKeyIndex)].store(held, std::memory_order_relaxed);
}

bool Host::isKeyHeld(int nameIndex) const {
	if (nameIndex < kFirstKeyIndex || nameIndex >= kFirstKeyIndex + kKeyCount) return false;
	return heldKeys_[static_cast<std::size_t>(nameIndex - kFirstKeyIndex)].load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------- frames

CanvasFrame Host::runDrawables(Vector2 canvasSize) {
	PluginCodeGuard guard;
	CanvasFrame frame;
	frame.size = canvasSize;
	std::vector<std::function<void(CanvasWrapper)>> draws;
	{
		std::lock_guard lock(hooksMutex_);
		// The callbacks are copied so that drawing runs without hooksMutex_. Each gets a fresh
		// CanvasState aimed at the one shared frame.
		for (const auto& d : drawables_) draws.push_back(d.draw);
	}
	for (auto& draw : draws) {
		CanvasState state;
		state.frame = &frame;
		draw(CanvasWrapper(reinterpret_cast<std::uintptr_t>(&state)));
	}
	return frame;
}

void Host::countFrame() {
	const long n = ++frameCount_;
	trace::Trace::get().marker("frame", "n", static_cast<long long>(n));
}

std::vector<Host::SettingsPage> Host::settingsPages() const {
	std::lock_guard lock(pagesMutex_);
	return pages_;
}

void Host::addFrameParticipant(FrameParticipant* participant) {
	std::lock_guard lock(hooksMutex_);
	participants_.push_back(participant);
}

void Host::removeFrameParticipant(FrameParticipant* participant) {
	std::lock_guard lock(hooksMutex_);
	// Removes every entry equal to the pointer.
	std::erase(participants_, participant);
}

std::vector<FrameParticipant*> Host::frameParticipants() const {
	std::lock_guard lock(hooksMutex_);
	return participants_;
}

void Host::countRefusedValue(const char* what) {
	++refusedValues_;
	print(std::string("refused a value that is not a finite number for ") + what, true);
}

} // namespace sim
