#include "sim/plugins/Plugins.h"

#include <algorithm>
#include <cctype>

#include "sim/console/Console.h"
#include "sim/console/ConsoleLine.h"
#include "sim/host/Host.h"
#include "sim/platform/Platform.h"
#include "sim/plugins/PluginLoader.h"

namespace sim {

namespace {
thread_local int tGuardDepth = 0;

std::string lower(std::string s) {
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return s;
}
} // namespace

PluginCodeGuard::PluginCodeGuard() {
	if (tGuardDepth++ == 0) {
		Host::get().pluginCodeLock().lock_shared();
	}
}
PluginCodeGuard::~PluginCodeGuard() {
	if (--tGuardDepth == 0) {
		Host::get().pluginCodeLock().unlock_shared();
	}
}
bool PluginCodeGuard::held() {
	return tGuardDepth > 0;
}

Plugins::Plugins(Host& host, Console& console)
	: host_(host), console_(console), loader_(std::make_unique<PluginLoader>()) {}
Plugins::~Plugins() = default;

std::vector<std::string> Plugins::loadedNames() const {
	std::vector<std::string> names;
	for (const auto& p : loader_->loaded) {
		names.push_back(p->name);
	}
	return names;
}

bool Plugins::ownedByLoaded(const ConsoleVariable& variable) const {
	return std::any_of(loader_->loaded.begin(), loader_->loaded.end(),
		[&](const auto& p) { return variable.owner != 0 && p->id == variable.owner; });
}

bool Plugins::command(const std::vector<std::string>& words) {
	const bool loadOrUnload = words.size() >= 2 && (words[1] == "load" || words[1] == "unload");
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
			host_.print(n);
		}
		return true;
	}
	if (words.size() != 3 || (words[1] != "load" && words[1] != "unload")) {
		host_.print("usage: plugin load NAME | plugin unload NAME | plugin list", true);
		return false;
	}
	return words[1] == "load" ? load(words[2]) : unload(words[2]);
}

bool Plugins::load(const std::string& name) {
	if (!PluginLoader::validName(name)) {
		host_.print("plugin load: \"" + excerpt(name) + "\" is not a plug-in name (letters, digits, '_', '-', '.')",
			true);
		return false;
	}
	for (const auto& p : loader_->loaded) {
		if (lower(p->name) == lower(name)) {
			host_.print("plugin load: " + p->name + " is already loaded", true);
			return false;
		}
	}
	const auto folder = host_.root() / "plugins";
	const auto file = loader_->find(folder, name);
	if (file.empty()) {
		host_.print("plugin load: no plug-in library " + name + platform::libraryExtension() + " in " + folder.string(),
			true);
		return false;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		std::unique_lock exclusive(codeLock_);
		std::string error;
		plugin = loader_->open(file, error);
		if (!plugin) {
			exclusive.unlock();
			host_.print("plugin load: " + error, true);
			return false;
		}
		trace::Trace::get().marker("load", "plugin", plugin->name);
		plugin->object->cvarManager = std::make_shared<CVarManagerWrapper>(plugin->id);
		plugin->object->gameWrapper = std::make_shared<GameWrapper>(plugin->id);
		LoadedPlugin* raw = plugin.get();
		loader_->loaded.push_back(std::move(plugin));
		exclusive.unlock();
		// onLoad is plug-in code like any other: it runs under a shared hold.
		PluginCodeGuard guard;
		raw->object->onLoad();
		if (raw->settingsWindow) {
			if (void* context = host_.imguiContext()) {
				raw->settingsWindow->BindImGuiContext(reinterpret_cast<std::uintptr_t>(context));
			}
			raw->settingsTitle = raw->settingsWindow->GetSettingsName();
			// Only now, fully set up, does the page reach the render thread.
			std::lock_guard pagesLock(pagesMutex_);
			pages_.push_back({raw->name, raw->settingsTitle, raw->settingsWindow});
		}
		host_.print(
			"Loaded plug-in " + raw->name + " (" + raw->info->displayName + ", " + raw->info->versionString + ")");
		if (!loadingListed_) {
			applySavedValues(raw->id);
		}
	}
	return true;
}

void Plugins::applySavedValues(std::uintptr_t plugin) {
	// Saved values reach the plug-in through its change handlers, as they
	// would had the configuration been run after loading it.
	std::error_code ec;
	if (!std::filesystem::exists(host_.configFile(), ec)) {
		return;
	}
	console_.runFile(host_.configFile(), [this, plugin](const ConsoleCommand& words) {
		if (words.size() != 2) {
			return false;
		}
		const ConsoleVariable* v = host_.variables().find(words[0]);
		return v != nullptr && v->owner == plugin;
	});
}

bool Plugins::unload(const std::string& name) {
	auto it = std::find_if(loader_->loaded.begin(), loader_->loaded.end(),
		[&](const auto& p) { return lower(p->name) == lower(name); });
	if (it == loader_->loaded.end()) {
		host_.print("plugin unload: " + excerpt(name) + " is not loaded", true);
		return false;
	}
	if (PluginCodeGuard::held()) {
		defer("plugin unload " + quoteValue(name));
		return true;
	}
	std::unique_ptr<LoadedPlugin> plugin;
	{
		std::unique_lock exclusive(codeLock_);
		plugin = std::move(*it);
		loader_->loaded.erase(it);
		{
			std::lock_guard pagesLock(pagesMutex_);
			std::erase_if(pages_, [&](const SettingsPage& page) { return page.window == plugin->settingsWindow; });
		}
		plugin->object->onUnload();
		host_.forgetPlugin(plugin->id);
		loader_->close(*plugin);
		trace::Trace::get().marker("unload", "plugin", plugin->name);
	}
	host_.print("Unloaded plug-in " + plugin->name);
	return true;
}

void Plugins::unloadAll() {
	for (const auto& name : loadedNames()) {
		unload(name);
	}
}

void Plugins::loadListed(const std::filesystem::path& file) {
	loadingListed_ = true;
	host_.execFile(file);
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
		lines.swap(deferred_);
		anyDeferred_.store(false, std::memory_order_relaxed);
	}
	for (const auto& l : lines) {
		host_.console(l);
	}
}

void Plugins::forgetDeferred() {
	std::lock_guard lock(deferredMutex_);
	deferred_.clear();
	anyDeferred_.store(false, std::memory_order_relaxed);
}

std::vector<Plugins::SettingsPage> Plugins::settingsPages() const {
	std::lock_guard lock(pagesMutex_);
	return pages_;
}

} // namespace sim
