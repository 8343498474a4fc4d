#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ConsoleAround;
class ConsoleVariables;

// Named sets of settings: cfg/presets/NAME.cfg, in the saved configuration's
// NAME "VALUE" form, so a preset is also a file `exec` can run.
inline constexpr std::string_view kDefaultsPreset = "defaults"; // built in: every setting at its default

// Why NAME cannot name a preset file (1 to 64 letters, digits, '_', '-'),
// or nothing when it can. Nothing else reaches a path.
std::optional<std::string> presetNameProblem(std::string_view name);
std::filesystem::path presetFolder(const std::filesystem::path& root);
// The saved presets, sorted; the built-in one is not among them. When the
// folder is there but cannot be listed, problem says why.
std::vector<std::string> savedPresets(const std::filesystem::path& root, std::string* problem = nullptr);
// What the preset is for: its file's first comment line, without the
// comment mark; empty when it has none or cannot be read.
std::string presetDescription(const std::filesystem::path& root, const std::string& name);

// The preset loaded last in this run, and the values of the plug-ins'
// settings just after it was, to tell whether one changed since. Any thread.
class PresetMemory {
public:
	void remember(std::string name, std::map<std::string, std::string> values);
	void forget();
	// The name, or nothing before the first load.
	std::optional<std::string> lastLoaded() const;
	// Whether a setting holds another value than the load left in it.
	bool changedSinceLoad(ConsoleVariables& variables) const;

private:
	mutable std::mutex mutex_;
	std::optional<std::string> name_;
	std::map<std::string, std::string> values_;
};

// Removes what preset_save writes killed midway left in the preset folder.
void removeStalePresetTemporaries(const std::filesystem::path& root);

// preset_save NAME, preset_load NAME, preset_list, preset_delete NAME; a
// load is remembered in memory.
void addPresetCommands(ConsoleAround& host, PresetMemory& memory);

} // namespace sim
