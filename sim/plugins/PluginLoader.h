#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim/text/Refused.h"
#include "src/host/plugin/PluginSettingsWindow.h"
#include "src/host/plugin/bakkesmodplugin.h"

namespace sim {

struct LoadedPlugin {
	std::string name; // the file name without extension, as found
	std::filesystem::path file;
	void* library = nullptr;
	const BakkesMod::Plugin::PluginInfo* info = nullptr;
	std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin> object; // the host's own copy
	BakkesMod::Plugin::PluginSettingsWindow* settingsWindow = nullptr;
	std::string settingsTitle;
	std::uintptr_t id = 0;
};

// Finds plug-in libraries in a folder and opens them by their exported names.
class PluginLoader {
public:
	// NAME is a file name without extension, matched case-insensitively;
	// anything that could leave the folder is refused.
	static bool validName(const std::string& name);
	std::filesystem::path find(const std::filesystem::path& folder, const std::string& name) const;
	// Opens the library and asks it for its plug-in object, never null;
	// Refused with the reason, the library closed again.
	std::unique_ptr<LoadedPlugin> open(const std::filesystem::path& file);
	// Drops the host's copy, calls deleteMe and closes the library.
	void close(LoadedPlugin& plugin);

	std::vector<std::unique_ptr<LoadedPlugin>> loaded;

private:
	std::uintptr_t nextId_ = 1;
};

} // namespace sim
