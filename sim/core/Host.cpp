#include "Host.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "Binds.h"
#include "ConfigFile.h"
#include "ConsoleLine.h"
#include "PluginLoader.h"
#include "Presets.h"

namespace sim {

namespace {
thread_local int tGuardDepth = 0;
// While a file of console lines runs, the errors of one line are gathered
// here so that the line is reported once, with its number.
thread_local std::vector<std::string>* tErrorSink = nullptr;
thread_local Host::ErrorCopy* tErrorCopy = nullptr;

std::string lower(std::string s) {
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return s;
}

bool isPluginCommand(const ConsoleCommand& words) {
	return words.size() >= 2 && words[0] == "plugin" && (words[1] == "load" || words[1] == "unload");
}

// The game's own variables: number texts, "inf" lifts the top speed.
std::optional<float> parseRuleValue(const std::string& text, bool allowInfinity) {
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

Host::Host() : plugins_(std::make_unique<PluginLoader>()) {
	addGameVariables();
	binds_ = std::make_unique<Binds>(*this);
	addPresetCommands(*this);
}
Host::~Host() = default;

void Host::reset(std::filesystem::path root) {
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
	if (error && tErrorSink) {
		tErrorSink->push_back(std::move(text));
		return;
	}
	if (error && tErrorCopy) tErrorCopy->errors.push_back(text);
	ConsoleMessage message{std::move(text), error};
	std::function<void(const ConsoleMessage&)> echo;
	{
		std::lock_guard lock(consoleMutex_);
		consoleOutput_.push_back(message);
		consoleHistory_.push_back(message);
		if (consoleHistory_.size() > 2000) consoleHistory_.erase(consoleHistory_.begin(), consoleHistory_.begin() + 1000);
		echo = onConsoleOutput;
	}
	if (echo) echo(message);
}

Host::ErrorCopy::ErrorCopy() : outer_(std::exchange(tErrorCopy, this)) {}
Host::ErrorCopy::~ErrorCopy() { tErrorCopy = outer_; }

void Host::addCommand(std::string name, Command run) { commands_[std::move(name)] = std::move(run); }

std::vector<ConsoleMessage> Host::takeConsoleOutput() {
	std::lock_guard lock(consoleMutex_);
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

bool Host::console(std::string_view line) {
	std::string_view name, value;
	if (splitSimpleSet(line, name, value) && name != "exec" && name != "plugin" && name != "writeconfig") {
		if (ConsoleVariable* variable = variables_.find(name)) {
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
	for (const auto& words : parsed.commands) ok = runCommand(words) && ok;
	return ok;
}

bool Host::runCommand(const std::vector<std::string>& words) {
	const std::string& name = words[0];
	if (name == "writeconfig") return writeConfig();
	if (name == "exec") {
		if (words.size() != 2) {
			print("exec takes one file name", true);
			return false;
		}
		std::filesystem::path file = words[1];
		if (file.is_relative()) file = root_ / "cfg" / file;
		return execFile(file);
	}
	if (name == "plugin") {
		if (isPluginCommand(words) && PluginCodeGuard::held()) {
			// Plug-in code asked to load or unload: that waits until no plug-in code runs.
			std::lock_guard lock(tasksMutex_);
			std::string text;
			for (const auto& w : words) text += quoteValue(w) + ' ';
			deferredLines_.push_back(text);
			return true;
		}
		return runPluginCommand(words);
	}
	if (auto command = commands_.find(name); command != commands_.end()) return command->second(words);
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

bool Host::execFile(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary);
	if (!in) {
		print("exec: cannot open " + file.string(), true);
		return false;
	}
	bool ok = true;
	std::string line;
	int number = 0;
	while (std::getline(in, line)) {
		++number;
		if (!line.empty() && line.back() == '\r') line.pop_back();
		const auto first = line.find_first_not_of(" \t");
		if (first == std::string::npos || line.compare(first, 2, "//") == 0 || line[first] == '#') continue;
		std::vector<std::string> lineErrors;
		tErrorSink = &lineErrors;
		const bool applied = console(line);
		tErrorSink = nullptr;
		if (!applied || !lineErrors.empty()) {
			ok = ok && applied;
			std::string reason;
			for (const auto& e : lineErrors) reason += (reason.empty() ? "" : "; ") + e;
			print(file.filename().string() + ":" + std::to_string(number) + ": " + reason + (applied ? "" : " (line skipped)"), true);
		}
	}
	return ok;
}

bool Host::writeConfig() {
	std::string error;
	if (!writeFileAtomically(configFile(), variables_.configText(), error)) {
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
	return std::any_of(plugins_->loaded.begin(), plugins_->loaded.end(),
		[&](const auto& p) { return variable.owner != 0 && p->id == variable.owner; });
}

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
		print("plugin load: no plug-in library " + name + ".so in " + (root_ / "plugins").string(), true);
		return false;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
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
		exclusive.unlock();
		// onLoad is plug-in code like any other: it runs under a shared hold.
		PluginCodeGuard guard;
		raw->object->onLoad();
		if (raw->settingsWindow) {
			if (imguiContext_) raw->settingsWindow->BindImGuiContext(reinterpret_cast<std::uintptr_t>(imguiContext_));
			raw->settingsTitle = raw->settingsWindow->GetSettingsName();
		}
		print("Loaded plug-in " + raw->name + " (" + raw->info->displayName + ", " + raw->info->versionString + ")");
		if (!startingUp_) applySavedValues(raw->id);
	}
	return true;
}

void Host::applySavedValues(std::uintptr_t plugin) {
	// Saved values reach the plug-in through its change handlers, as they
	// would had the configuration been run after loading it.
	std::ifstream in(configFile(), std::ios::binary);
	if (!in) return;
	std::string line;
	int number = 0;
	while (std::getline(in, line)) {
		++number;
		const ParsedLine parsed = parseConsoleLine(line);
		if (parsed.error || parsed.commands.size() != 1 || parsed.commands[0].size() != 2) continue;
		ConsoleVariable* v = variables_.find(parsed.commands[0][0]);
		if (!v || v->owner != plugin) continue;
		std::vector<std::string> lineErrors;
		tErrorSink = &lineErrors;
		const bool applied = console(line);
		tErrorSink = nullptr;
		if (!applied)
			print(configFile().filename().string() + ":" + std::to_string(number) + ": " + (lineErrors.empty() ? "" : lineErrors.front()) + " (line skipped)", true);
	}
}

bool Host::unloadPlugin(const std::string& name) {
	auto it = std::find_if(plugins_->loaded.begin(), plugins_->loaded.end(),
		[&](const auto& p) { return lower(p->name) == lower(name); });
	if (it == plugins_->loaded.end()) {
		print("plugin unload: " + excerpt(name) + " is not loaded", true);
		return false;
	}
	if (PluginCodeGuard::held()) {
		std::lock_guard lock(tasksMutex_);
		deferredLines_.push_back("plugin unload " + quoteValue(name));
		return true;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		std::unique_lock exclusive(pluginCodeLock_);
		plugin = std::move(*it);
		plugins_->loaded.erase(it);
		plugin->object->onUnload();
		forgetPlugin(plugin->id);
		plugins_->close(*plugin);
		trace::Trace::get().marker("unload", "plugin", plugin->name);
	}
	print("Unloaded plug-in " + plugin->name);
	return true;
}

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
	std::ifstream in(root_ / "cfg" / "plugins.cfg", std::ios::binary);
	startingUp_ = true;
	if (in) {
		std::string line;
		while (std::getline(in, line)) {
			if (!line.empty() && line.back() == '\r') line.pop_back();
			if (line.find_first_not_of(" \t") == std::string::npos) continue;
			console(line);
		}
	}
	startingUp_ = false;
	binds_->load();
	if (std::filesystem::exists(configFile())) execFile(configFile());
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

bool Host::onGameThread() const { return tIsGameThread || !gameThreadSet_.load(std::memory_order_relaxed); }

void Host::rebuildVehicleInputHandlers() {
	auto handlers = std::make_shared<std::vector<EventHandler>>();
	for (const auto& h : hooks_)
		if (h.event == kEventSetVehicleInput) handlers->push_back(h.handler);
	vehicleInputHandlers_ = std::move(handlers);
	hookSnapshot_ = std::make_shared<const std::vector<Hook>>(hooks_);
}

namespace {
__attribute__((tls_model("initial-exec"))) thread_local int tWorldHolds = 0;
} // namespace

Host::WorldHold::WorldHold(Host& host) : host_(host) {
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
	for (const auto& l : lines) console(l);
}

void Host::queueEvent(std::string name) {
	std::lock_guard lock(tasksMutex_);
	queuedEvents_.push_back(std::move(name));
}

void Host::raiseEvent(const std::string& name) {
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
			for (const auto& c : arena_.cars()) tickCars_.push_back(c.id);
			for (auto id : tickCars_) {
				raiseVehicleInput();
				if (auto* car = arena_.car(id)) arena_.stepCar(*car);
			}
			arena_.stepBalls();
		}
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
	for (const auto& h : *handlers) h(name);
}

void Host::setPlace(Place where) {
	const Place before = place_.exchange(where);
	if (before == where) return;
	{
		std::lock_guard lock(worldMutex_);
		arena_.cars().clear();
		arena_.clearBalls();
	}
	localCarId_ = 0;
	if (where != Place::Menu) spawnBall(); // a game starts with its ball
}

std::uint32_t Host::spawnLocalCar(game::Vec3 location, float pitch, float yaw, float roll) {
	{
		std::lock_guard lock(worldMutex_);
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
	return id == 0 ? nullptr : arena_.car(id);
}

void Host::spawnBall() {
	{
		std::lock_guard lock(worldMutex_);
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
	std::vector<SettingsPage> pages;
	for (const auto& p : plugins_->loaded)
		if (p->settingsWindow) pages.push_back({p->name, p->settingsTitle, p->settingsWindow});
	return pages;
}

void Host::addFrameParticipant(FrameParticipant* participant) {
	std::lock_guard lock(hooksMutex_);
	participants_.push_back(participant);
}

void Host::removeFrameParticipant(FrameParticipant* participant) {
	std::lock_guard lock(hooksMutex_);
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
