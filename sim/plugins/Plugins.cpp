/*
 * Runs the plugin console command and drives each plug-in's lifetime through PluginLoader. Load
 * and unload take the plug-in code lock exclusively while the loader's list changes and the
 * library opens or closes; onLoad and what follows it run under a shared guard instead. A load or
 * unload asked for from plug-in code would need the exclusive lock on a thread that holds it
 * shared, so it is queued and replayed by runDeferred. Settings pages are published under their
 * own mutex for other threads to copy.
 */
#include "sim/plugins/Plugins.h"

#include <algorithm>
#include <cctype>

#include "sim/platform/Platform.h"
#include "sim/plugins/PluginCode.h"
#include "sim/plugins/PluginLoader.h"
#include "sim/text/TextEscape.h"
#include "sim/trace/Trace.h"
#include "src/host/wrappers/CVarManagerWrapper.h"
#include "src/host/wrappers/GameWrapper.h"

namespace sim {

namespace {
std::string lower(std::string s) {
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return s;
}
} // namespace

Plugins::Plugins(Site& site) : site_(site), loader_(std::make_unique<PluginLoader>()) {}
Plugins::~Plugins() = default;

std::vector<std::string> Plugins::loadedNames() const {
	std::vector<std::string> names;
	for (const auto& p : loader_->loaded) {
		names.push_back(p->name);
	}
	return names;
}

// Ids start at 1, so an owner of 0 matches no plug-in.
bool Plugins::ownedByLoaded(std::uintptr_t owner) const {
	return std::any_of(loader_->loaded.begin(), loader_->loaded.end(),
		[&](const auto& p) { return owner != 0 && p->id == owner; });
}

bool Plugins::command(const std::vector<std::string>& words) {
	const bool loadOrUnload = words.size() >= 2 && (words[1] == "load" || words[1] == "unload");
	// A held guard means plug-in code called this. Taking the lock exclusively on the same thread
	// could never succeed, so the whole line is queued.
	if (loadOrUnload && PluginCodeGuard::held()) {
		std::string text;
		for (const auto& w : words) {
			text += quoteValue(w) + ' ';
		}
		defer(std::move(text));
		return true;
	}
	if (words.size() == 2 && words[1] == "list") {
		for (const auto& n : loadedNames()) {
			site_.print(n, false);
		}
		return true;
	}
	// Anything other than exactly three words with load or unload gets the usage text: ["plugin",
	// "load"] prints it and returns false. A queued line is checked only when it is replayed.
	if (words.size() != 3 || (words[1] != "load" && words[1] != "unload")) {
		site_.print("usage: plugin load NAME | plugin unload NAME | plugin list", true);
		return false;
	}
	return words[1] == "load" ? load(words[2]) : unload(words[2]);
}

bool Plugins::load(const std::string& name) {
	if (!PluginLoader::validName(name)) {
		site_.print("plugin load: \"" + excerpt(name) + "\" is not a plug-in name (letters, digits, '_', '-', '.')",
			true);
		return false;
	}
	// Names are compared case-insensitively, so "Foo" is refused while "foo" is loaded.
	for (const auto& p : loader_->loaded) {
		if (lower(p->name) == lower(name)) {
			site_.print("plugin load: " + p->name + " is already loaded", true);
			return false;
		}
	}
	const auto folder = site_.pluginFolder();
	const auto file = loader_->find(folder, name);
	if (file.empty()) {
		site_.print("plugin load: no plug-in library " + name + platform::libraryExtension() + " in " + folder.string(),
			true);
		return false;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		// The exclusive hold keeps every other thread's plug-in code out while the library is
		// mapped and the list changes.
		std::unique_lock exclusive(pluginCodeLock());
		try {
			plugin = loader_->open(file);
		} catch (const Refused& e) {
			// Released before printing, so the report runs without the exclusive hold.
			exclusive.unlock();
			site_.print("plugin load: " + std::string(e.what()), true);
			return false;
		}
		trace::Trace::get().marker("load", "plugin", plugin->name);
		// Each wrapper carries the plug-in's id, so what the plug-in registers through it can
		// later be matched by ownedByLoaded and dropped by forget.
		plugin->object->cvarManager = std::make_shared<CVarManagerWrapper>(plugin->id);
		plugin->object->gameWrapper = std::make_shared<GameWrapper>(plugin->id);
		LoadedPlugin* raw = plugin.get();
		loader_->loaded.push_back(std::move(plugin));
		// Released before onLoad, because the guard below takes the same lock shared, which this
		// thread cannot do while it holds the lock exclusively.
		exclusive.unlock();
		// onLoad is plug-in code like any other: it runs under a shared hold.
		PluginCodeGuard guard;
		raw->object->onLoad();
		if (raw->settingsWindow) {
			if (void* context = site_.imguiContext()) {
				raw->settingsWindow->BindImGuiContext(reinterpret_cast<std::uintptr_t>(context));
			}
			raw->settingsTitle = raw->settingsWindow->GetSettingsName();
			// Only now, fully set up, does the page reach the render thread.
			std::lock_guard pagesLock(pagesMutex_);
			pages_.push_back({raw->name, raw->settingsTitle, raw->settingsWindow});
		}
		const std::string what = raw->info->displayName + std::string(", ") + raw->info->versionString;
		site_.print("Loaded plug-in " + raw->name + " (" + what + ")", false);
		// applySavedValues also runs under the guard, since it calls the plug-in's change
		// handlers. During loadListed it is skipped.
		if (!loadingListed_) {
			site_.applySavedValues(raw->id);
		}
	}
	return true;
}

bool Plugins::unload(const std::string& name) {
	auto it = std::find_if(loader_->loaded.begin(), loader_->loaded.end(),
		[&](const auto& p) { return lower(p->name) == lower(name); });
	if (it == loader_->loaded.end()) {
		site_.print("plugin unload: " + excerpt(name) + " is not loaded", true);
		return false;
	}
	// The lookup comes first, so an unknown name is reported at once even from plug-in code; only
	// a known one is queued.
	if (PluginCodeGuard::held()) {
		defer("plugin unload " + quoteValue(name));
		return true;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		std::unique_lock exclusive(pluginCodeLock());
		plugin = std::move(*it);
		loader_->loaded.erase(it);
		{
			std::lock_guard pagesLock(pagesMutex_);
			// The page goes before onUnload and the close, so no copy taken by settingsPages from
			// now on names the window.
			std::erase_if(pages_, [&](const SettingsPage& page) { return page.window == plugin->settingsWindow; });
		}
		// onUnload runs under the exclusive hold, so no other thread runs plug-in code meanwhile.
		plugin->object->onUnload();
		site_.forget(plugin->id);
		loader_->close(*plugin);
		trace::Trace::get().marker("unload", "plugin", plugin->name);
	}
	// plugin still owns the record here, so its name outlives the lock.
	site_.print("Unloaded plug-in " + plugin->name, false);
	return true;
}

void Plugins::unloadAll() {
	// Iterates over a copy of the names, because each unload erases from the list.
	for (const auto& name : loadedNames()) {
		unload(name);
	}
}

void Plugins::loadListed(const std::filesystem::path& file) {
	// While this is set, each load skips applySavedValues.
	loadingListed_ = true;
	site_.runFile(file);
	loadingListed_ = false;
}

void Plugins::defer(std::string line) {
	std::lock_guard lock(deferredMutex_);
	deferred_.push_back(std::move(line));
	anyDeferred_.store(true, std::memory_order_release);
}

void Plugins::runDeferred() {
	// A line deferred just after this look waits for the next tick, as one
	// deferred just after the swap below would.
	if (!anyDeferred_.load(std::memory_order_acquire)) {
		return;
	}
	std::vector<std::string> lines;
	{
		std::lock_guard lock(deferredMutex_);
		// Swapped out under the lock, so lines queued while these run go to the next call. The
		// mutex orders the relaxed store.
		lines.swap(deferred_);
		anyDeferred_.store(false, std::memory_order_relaxed);
	}
	for (const auto& l : lines) {
		// Run outside the mutex, so a line that queues another can take the mutex again.
		site_.run(l);
	}
}

void Plugins::forgetDeferred() {
	std::lock_guard lock(deferredMutex_);
	deferred_.clear();
	anyDeferred_.store(false, std::memory_order_relaxed);
}

std::vector<Plugins::SettingsPage> Plugins::settingsPages() const {
	std::lock_guard lock(pagesMutex_);
	// Returns a copy, so callers on other threads iterate without holding the mutex.
	return pages_;
}

} // namespace sim
