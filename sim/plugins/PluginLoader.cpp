/*
 * Finds a plug-in library by a case-insensitive name and opens it. The library must export
 * exports, getPlugin and deleteMe, and getPlugin must give a non-null object, which the host
 * copies and keeps. Every failure closes the library again and throws Refused. close undoes open
 * in reverse order.
 */
#include "sim/plugins/PluginLoader.h"

#include <algorithm>
#include <cctype>

#include "sim/platform/Platform.h"

namespace sim {

namespace {
std::string lower(std::string s) {
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return s;
}
} // namespace

bool PluginLoader::validName(const std::string& name) {
	// The allowed characters include no path separator, and a leading dot is refused, so ".." and
	// other ways out of the folder cannot be written.
	if (name.empty() || name.size() > 128 || name[0] == '.') {
		return false;
	}
	return std::all_of(name.begin(), name.end(),
		[](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

std::filesystem::path PluginLoader::find(const std::filesystem::path& folder, const std::string& name) const {
	std::error_code ec;
	const std::string wanted = lower(name);
	// An unreadable folder leaves ec set and the loop empty, which gives an empty path. If two
	// names differ only in case, the first one the iterator yields wins.
	for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
		if (!entry.is_regular_file(ec) || !platform::isLibraryFile(entry.path())) {
			continue;
		}
		if (lower(entry.path().stem().string()) == wanted) {
			return entry.path();
		}
	}
	return {};
}

std::unique_ptr<LoadedPlugin> PluginLoader::open(const std::filesystem::path& file) {
	void* library = nullptr;
	try {
		library = platform::openLibrary(file);
	} catch (const Refused& e) {
		throw Refused("cannot open " + file.string() + ": " + e.what());
	}
	auto* info = static_cast<const BakkesMod::Plugin::PluginInfo*>(platform::findSymbol(library, "exports"));
	auto* factory = reinterpret_cast<std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* (*)()>(
		platform::findSymbol(library, "getPlugin"));
	auto* deleter = reinterpret_cast<void (*)()>(platform::findSymbol(library, "deleteMe"));
	if (!info || !factory || !deleter) {
		platform::closeLibrary(library);
		// Names the first missing export, in the order exports, getPlugin, deleteMe.
		throw Refused(file.filename().string() + " is not a plug-in: it lacks the exported "
			+ std::string(!info ? "exports"
					: !factory  ? "getPlugin"
								: "deleteMe"));
	}
	auto plugin = std::make_unique<LoadedPlugin>();
	plugin->file = file;
	plugin->name = file.stem().string();
	plugin->library = library;
	plugin->info = info;
	// Ids start at 1 and only grow, so 0 never names a plug-in.
	plugin->id = nextId_++;
	std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* handle = factory();
	// On a null result, deleteMe is still called before the library closes.
	if (!handle || !*handle) {
		deleter();
		platform::closeLibrary(library);
		throw Refused(plugin->name + ": getPlugin gave no plug-in object");
	}
	// Copying the shared pointer adds the host's own reference beside the library's.
	plugin->object = *handle;
	// Null when the object is not also a settings window.
	plugin->settingsWindow = dynamic_cast<BakkesMod::Plugin::PluginSettingsWindow*>(plugin->object.get());
	return plugin;
}

void PluginLoader::close(LoadedPlugin& plugin) {
	auto* deleter = reinterpret_cast<void (*)()>(platform::findSymbol(plugin.library, "deleteMe"));
	if (deleter) {
		deleter();
	}
	// The host's copy goes last: destroying the object runs code of the library.
	plugin.settingsWindow = nullptr;
	plugin.object.reset();
	// The library closes only once the host no longer refers to the object, and the pointer is
	// then cleared from the record.
	platform::closeLibrary(plugin.library);
	plugin.library = nullptr;
}

} // namespace sim
