#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Host;

// Named sets of settings: cfg/presets/NAME.cfg, in the saved configuration's
// NAME "VALUE" form, so a preset is also a file `exec` can run.
inline constexpr std::string_view kDefaultsPreset = "defaults"; // built in: every setting at its default

// Why NAME cannot name a preset file (1 to 64 letters, digits, '_', '-'),
// or nothing when it can. Nothing else reaches a path.
std::optional<std::string> presetNameProblem(std::string_view name);
std::filesystem::path presetFolder(const Host& host);
// The saved presets, sorted; the built-in one is not among them.
std::vector<std::string> savedPresets(const Host& host);

// preset_save NAME, preset_load NAME, preset_list, preset_delete NAME.
void addPresetCommands(Host& host);

} // namespace sim
