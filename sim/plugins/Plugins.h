#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace BakkesMod::Plugin {
class PluginSettingsWindow;
}

namespace sim {

class Console;
class Host;
class PluginLoader;
struct ConsoleVariable;

// Held while plug-in code may run; plug-in load and unload wait for every
// holder to leave. Nested holds on one thread count as one.
class PluginCodeGuard {
public:
	PluginCodeGuard();
	~PluginCodeGuard();
	PluginCodeGuard(const PluginCodeGuard&) = delete;
	PluginCodeGuard& operator=(const PluginCodeGuard&) = delete;
	static bool held();
};

// The loaded plug-ins and their settings pages. Game thread, except where said.
class Plugins {
public:
	Plugins(Host& host, Console& console);
	~Plugins();

	bool load(const std::string& name);
	bool unload(const std::string& name);
	void unloadAll();
	// The `plugin` console command. Asked for from plug-in code, a load or
	// unload waits until no plug-in code runs (the next tick).
	bool command(const std::vector<std::string>& words);
	// Loads what a file of plugin lines names; saved values are left to the
	// configuration run after it.
	void loadListed(const std::filesystem::path& file);
	// The loads and unloads that plug-in code asked for.
	void runDeferred();
	void forgetDeferred();

	std::vector<std::string> loadedNames() const;
	// Whether the variable was registered by a plug-in that is loaded now.
	bool ownedByLoaded(const ConsoleVariable& variable) const;
	// Plug-in code runs under a shared hold of this lock; load and unload take
	// it exclusively, so no plug-in code runs on another thread meanwhile.
	std::shared_mutex& codeLock() { return codeLock_; }

	struct SettingsPage {
		std::string pluginName;
		std::string title;
		BakkesMod::Plugin::PluginSettingsWindow* window;
	};
	// Any thread.
	std::vector<SettingsPage> settingsPages() const;

private:
	void applySavedValues(std::uintptr_t plugin);
	void defer(std::string line);

	Host& host_;
	Console& console_;
	std::unique_ptr<PluginLoader> loader_;
	std::shared_mutex codeLock_;
	// The pages of plug-ins that are fully set up: what other threads see.
	mutable std::mutex pagesMutex_;
	std::vector<SettingsPage> pages_;
	std::mutex deferredMutex_;
	std::vector<std::string> deferred_;
	// Asked every tick, so that a tick with nothing deferred takes no lock.
	std::atomic<bool> anyDeferred_{false};
	bool loadingListed_ = false;
};

} // namespace sim
