#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace BakkesMod::Plugin {
class PluginSettingsWindow;
}

namespace sim {

class PluginLoader;

// The loaded plug-ins and their settings pages: a plug-in's lifetime from
// load (open the library, onLoad, its saved values) to unload (onUnload,
// everything it left with the host forgotten, the library closed). What the
// host around does for it, the Site does. Game thread, except where said.
class Plugins {
public:
	// What a plug-in's load and unload ask of the host around them.
	class Site {
	public:
		// Where plug-in libraries are found.
		virtual std::filesystem::path pluginFolder() const = 0;
		virtual void print(std::string text, bool error) = 0;
		// Runs a console line, or a file of them.
		virtual void run(const std::string& line) = 0;
		virtual void runFile(const std::filesystem::path& file) = 0;
		// Hands the plug-in its saved values, through its change handlers.
		virtual void applySavedValues(std::uintptr_t plugin) = 0;
		// Drops everything the plug-in left with the host.
		virtual void forget(std::uintptr_t plugin) = 0;
		// The host's Dear ImGui context, bound into each settings page; or null.
		virtual void* imguiContext() const = 0;

	protected:
		~Site() = default;
	};

	explicit Plugins(Site& site);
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
	// Whether owner (what a variable was registered by) is a plug-in loaded now.
	bool ownedByLoaded(std::uintptr_t owner) const;

	struct SettingsPage {
		std::string pluginName;
		std::string title;
		BakkesMod::Plugin::PluginSettingsWindow* window;
	};
	// Any thread.
	std::vector<SettingsPage> settingsPages() const;

private:
	void defer(std::string line);

	Site& site_;
	std::unique_ptr<PluginLoader> loader_;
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
