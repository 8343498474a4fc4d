/*
 * Finds, loads and unloads plug-in shared libraries. find matches a name against the .so files of
 * one folder without regard to case. open checks the file, loads it, looks up its three exported
 * symbols, asks the factory for the plug-in object and keeps everything in a LoadedPlugin with the
 * next id. close undoes open in order: it calls the library's deleteMe, drops the host's reference
 * and only then unloads, so every call into the library happens while it is still loaded.
 */
#include "PluginLoader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>

#include "SharedObjectCheck.h"

namespace sim {

namespace {
// Works on a copy. Each char goes through unsigned char so that tolower gets a valid value for
// bytes above 127.
std::string lower(std::string s) {
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return s;
}
} // namespace

bool PluginLoader::validName(const std::string& name) {
	// Rejects an empty name, one over 128 chars, and one starting with '.', which also covers "."
	// and "..". The allowed set below has no '/', so a valid name never leaves its folder.
	if (name.empty() || name.size() > 128 || name[0] == '.') return false;
	return std::all_of(name.begin(), name.end(), [](unsigned char c) {
		return std::isalnum(c) || c == '_' || c == '-' || c == '.';
	});
}

std::filesystem::path PluginLoader::find(const std::filesystem::path& folder, const std::string& name) const {
	std::error_code ec;
	const std::string wanted = lower(name);
	// With ec set, a folder that cannot be read gives an empty loop and so an empty path. If two
	// files differ only in case, the first one the iteration reaches wins.
	for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
		// The extension test is exact and case-sensitive. A stem "MyPlug" matches the name
		// "myplug", but a file "x.SO" is never a candidate.
		if (!entry.is_regular_file(ec) || entry.path().extension() != ".so") continue;
		if (lower(entry.path().stem().string()) == wanted) return entry.path();
	}
	return {};
}

std::unique_ptr<LoadedPlugin> PluginLoader::open(const std::filesystem::path& file, std::string& error) {
	// A reported problem stops here, before dlopen runs any of the library's initialisers.
	if (const auto problem = sharedObjectProblem(file)) {
		error = "cannot open " + file.string() + ": " + *problem;
		return nullptr;
	}
	// RTLD_NOW resolves every symbol at load, so unresolved ones fail here instead of at a later
	// call. RTLD_LOCAL keeps this library's symbols from other libraries.
	void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (!library) {
		const char* why = dlerror();
		error = "cannot open " + file.string() + ": " + (why ? why : "unknown reason");
		return nullptr;
	}
	auto* info = static_cast<const BakkesMod::Plugin::PluginInfo*>(dlsym(library, "exports"));
	auto* factory = reinterpret_cast<std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* (*)()>(dlsym(library, "getPlugin"));
	auto* deleter = reinterpret_cast<void (*)()>(dlsym(library, "deleteMe"));
	// The message names the first missing symbol, in the order exports, getPlugin, deleteMe.
	if (!info || !factory || !deleter) {
		error = file.filename().string() + " is not a plug-in: it lacks the exported "
			+ std::string(!info ? "exports" : !factory ? "getPlugin" : "deleteMe");
		dlclose(library);
		return nullptr;
	}
	auto plugin = std::make_unique<LoadedPlugin>();
	plugin->file = file;
	plugin->name = file.stem().string();
	plugin->library = library;
	plugin->info = info;
	// The id is taken before the factory runs, so a failed getPlugin still uses one up.
	plugin->id = nextId_++;
	std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* handle = factory();
	// A null pointer and an empty shared_ptr both count as failure. deleteMe runs before dlclose,
	// while the library's code is still mapped.
	if (!handle || !*handle) {
		error = plugin->name + ": getPlugin gave no plug-in object";
		deleter();
		dlclose(library);
		return nullptr;
	}
	plugin->object = *handle;
	// Null when the object does not derive from PluginSettingsWindow.
	plugin->settingsWindow = dynamic_cast<BakkesMod::Plugin::PluginSettingsWindow*>(plugin->object.get());
	return plugin;
}

void PluginLoader::close(LoadedPlugin& plugin) {
	// deleteMe is looked up again rather than kept from open. A missing symbol is simply skipped.
	auto* deleter = reinterpret_cast<void (*)()>(dlsym(plugin.library, "deleteMe"));
	if (deleter) deleter();
	// The host's copy goes last: destroying the object runs code of the library.
	plugin.settingsWindow = nullptr;
	plugin.object.reset();
	dlclose(plugin.library);
	plugin.library = nullptr;
}

} // namespace sim
