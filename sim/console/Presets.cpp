/*
 * Provides the preset_save, preset_load, preset_list and preset_delete console commands,
 * registered by addPresetCommands. Every name passes presetNameProblem before it becomes
 * cfg/presets/NAME.cfg. Saving writes the loaded plug-ins' saved settings in NAME "VALUE" form,
 * with an optional first comment line as the description. Loading runs the file through
 * host.execFile, or resets every setting for "defaults". It then records the resulting values in
 * PresetMemory, writes the configuration, and notes the load as one change made by hand.
 */
#include "sim/console/Presets.h"

#include <algorithm>
#include <system_error>

#include "sim/console/ConfigFile.h"
#include "sim/console/ConsoleLine.h"
#include "sim/console/ConsoleAround.h"
#include "sim/platform/FileNameRules.h"
#include "sim/platform/WholeFile.h"
#include "sim/plugins/PluginCode.h"
#include "sim/text/TextEscape.h"

namespace sim {

namespace {

constexpr std::size_t kLongestName = 64;
// This text is shown in messages, so it has to match the checks in nameCharacter and kLongestName.
constexpr const char* kNameRule = "1 to 64 letters, digits, '_' or '-'";

bool nameCharacter(char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The name must already have passed presetNameProblem; nothing here checks it.
std::filesystem::path presetFile(const std::filesystem::path& root, const std::string& name) {
	return presetFolder(root) / (name + ".cfg");
}

// The preset name of a command, or nothing with the reason printed.
std::optional<std::string> presetName(ConsoleAround& host, const std::vector<std::string>& words) {
	const std::string& command = words[0];
	// words[0] is the command name itself, so "preset_load fast" has two words.
	if (words.size() != 2) {
		host.print("usage: " + command + " NAME (" + kNameRule + ")", true);
		return std::nullopt;
	}
	if (auto problem = presetNameProblem(words[1])) {
		host.print(command + ": " + *problem, true);
		return std::nullopt;
	}
	return words[1];
}

std::vector<ConsoleVariable*> pluginSettings(ConsoleAround& host, bool savedOnly) {
	std::vector<ConsoleVariable*> settings;
	// names() gives a sorted snapshot, so the settings, and therefore a preset file's lines, come
	// out in name order. A name that find no longer returns is skipped.
	for (const std::string& name : host.variables().names()) {
		ConsoleVariable* variable = host.variables().find(name);
		if (variable && host.ownedByLoadedPlugin(*variable) && (variable->saveToConfig || !savedOnly)) {
			settings.push_back(variable);
		}
	}
	return settings;
}

// This declaration lets the two-argument overload below call the three-argument one before its
// definition.
bool savePreset(ConsoleAround& host, const std::vector<std::string>& words, std::optional<std::string> given);

// A description as its one comment line holds it: control characters
// (a line end among them) become spaces, and the ends are trimmed.
std::string oneLine(std::string text) {
	for (char& c : text) {
		// Bytes of 0x80 and above are kept, so UTF-8 text survives. Example: "  fast\nsetup\t"
		// becomes "fast setup", and text made only of spaces or controls becomes empty.
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
			c = ' ';
		}
	}
	const auto first = text.find_first_not_of(' ');
	if (first == std::string::npos) {
		return {};
	}
	return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr std::size_t kLongestDescription = 200;

bool savePreset(ConsoleAround& host, const std::vector<std::string>& words) {
	if (words.size() == 3) {
		// NAME DESCRIPTION: the name is checked as alone.
		const std::string description = oneLine(words[2]);
		// The limit is measured in bytes after oneLine, not in characters.
		if (description.size() > kLongestDescription) {
			host.print("preset_save: the description is " + std::to_string(description.size())
					+ " characters long; at most " + std::to_string(kLongestDescription),
				true);
			return false;
		}
		// Two words are passed on, so presetName checks the name as if no description had been
		// given.
		return savePreset(host, {words[0], words[1]}, description);
	}
	return savePreset(host, words, std::nullopt);
}

bool savePreset(ConsoleAround& host, const std::vector<std::string>& words, std::optional<std::string> given) {
	const auto name = presetName(host, words);
	if (!name) {
		// Only a wrong word count adds the second usage line, which shows the description form; a
		// bad name prints only its reason.
		if (words.size() != 2) {
			host.print("       preset_save NAME \"DESCRIPTION\" (what it is for, kept in the file)", true);
		}
		return false;
	}
	if (*name == kDefaultsPreset) {
		host.print(
			"preset_save: \"defaults\" is the built-in preset (every setting at its default); choose another name",
			true);
		return false;
	}
	const auto settings = pluginSettings(host, true);
	if (settings.empty()) {
		host.print("preset_save: no loaded plug-in has saved settings; nothing written", true);
		// Nothing is written in this case, so an existing preset file of that name stays as it
		// was.
		return false;
	}
	// Saved over, a preset keeps what it is for unless told anew.
	const std::string description = given ? *given : presetDescription(host.root(), *name);
	// A given description that is empty, as with preset_save x "", drops the old comment line.
	std::string text = description.empty() ? "" : "// " + description + "\n";
	for (const ConsoleVariable* variable : settings) {
		text += variable->name + ' ' + quoteValue(host.variables().value(*variable)) + '\n';
	}
	try {
		writeFileAtomically(presetFile(host.root(), *name), text);
	} catch (const Refused& e) {
		host.print("preset_save " + *name + ": " + e.what(), true);
		return false;
	}
	host.print("Saved preset " + *name + " (" + std::to_string(settings.size()) + " settings)");
	return true;
}

bool loadDefaults(ConsoleAround& host) {
	bool ok = true;
	// The guard covers the whole loop, since each set runs the variable's change handlers.
	PluginCodeGuard guard; // the change handlers are plug-in code
	for (ConsoleVariable* variable : pluginSettings(host, false)) {
		try {
			// Every setting of a loaded plug-in is reset, not only the saved ones, and each set
			// runs handlers and marks the variable changed. A refusal is printed, and the
			// remaining settings are still reset.
			host.variables().set(*variable, variable->defaultValue);
		} catch (const Refused& e) {
			host.print(variable->name + ": " + e.what(), true);
			ok = false;
		}
	}
	return ok;
}

bool loadPreset(ConsoleAround& host, PresetMemory& memory, const std::vector<std::string>& words) {
	const auto name = presetName(host, words);
	if (!name) {
		return false;
	}
	bool applied = true;
	if (*name == kDefaultsPreset) {
		applied = loadDefaults(host);
	} else {
		const auto file = presetFile(host.root(), *name);
		std::error_code ec;
		if (!std::filesystem::is_regular_file(file, ec)) {
			host.print("preset_load: there is no preset " + *name + " (" + file.string() + "); preset_list shows them",
				true);
			// A missing preset returns before the memory or the configuration is touched.
			return false;
		}
		applied = host.execFile(file);
	}
	// What the load left, a bad line's setting included, is what a later
	// change is told against.
	std::map<std::string, std::string> values;
	for (const ConsoleVariable* variable : pluginSettings(host, false)) {
		values[variable->name] = host.variables().value(*variable);
	}
	memory.remember(*name, std::move(values));
	// What was applied stays applied, so it is saved even when a line was bad.
	const bool saved = host.writeConfig();
	if (applied && saved) {
		host.print("Loaded preset " + *name);
	}
	// The view tells of the load, not of the last setting it happened to set.
	host.variables().noteByHand("preset " + *name + (applied && saved ? " loaded" : " loaded in part"));
	return applied && saved;
}

bool listPresets(ConsoleAround& host, const std::vector<std::string>& words) {
	if (words.size() != 1) {
		host.print("usage: preset_list", true);
		return false;
	}
	std::string problem;
	for (const std::string& name : savedPresets(host.root(), &problem)) {
		host.print(name);
	}
	// The built-in preset is always listed last, even when listing the folder failed.
	host.print(std::string(kDefaultsPreset) + " (built in: every setting at its default)");
	if (!problem.empty()) {
		host.print("preset_list: " + problem, true);
		return false;
	}
	return true;
}

bool deletePreset(ConsoleAround& host, const std::vector<std::string>& words) {
	const auto name = presetName(host, words);
	if (!name) {
		return false;
	}
	if (*name == kDefaultsPreset) {
		host.print("preset_delete: \"defaults\" is built in and cannot be deleted", true);
		return false;
	}
	const auto file = presetFile(host.root(), *name);
	std::error_code ec;
	if (!std::filesystem::is_regular_file(file, ec)) {
		host.print("preset_delete: there is no preset " + *name + " (" + file.string() + ")", true);
		return false;
	}
	// Removal counts as failed when remove returns false or when it reports an error.
	if (!std::filesystem::remove(file, ec) || ec) {
		host.print("preset_delete: cannot delete " + file.string() + ": " + ec.message(), true);
		return false;
	}
	host.print("Deleted preset " + *name);
	return true;
}

} // namespace

std::optional<std::string> presetNameProblem(std::string_view name) {
	if (name.empty()) {
		return std::string("the preset name is empty; a name is ") + kNameRule;
	}
	if (name.size() > kLongestName) {
		return "the preset name \"" + excerpt(name) + "\" is " + std::to_string(name.size())
			+ " characters long; a name is " + kNameRule;
	}
	if (!std::all_of(name.begin(), name.end(), nameCharacter)) {
		return "\"" + excerpt(name) + "\" is not a preset name; a name is " + kNameRule;
	}
	// The full name is safe to print here: by this point it is at most 64 name characters.
	if (isWindowsDeviceName(name)) {
		return "\"" + std::string(name) + "\" names a device on Windows, not a file; choose another preset name";
	}
	return std::nullopt;
}

std::filesystem::path presetFolder(const std::filesystem::path& root) {
	return root / "cfg" / "presets";
}

std::vector<std::string> savedPresets(const std::filesystem::path& root, std::string* problem) {
	std::vector<std::string> names;
	std::error_code ec;
	const auto folder = presetFolder(root);
	const auto kind = std::filesystem::status(folder, ec).type();
	// No folder means no presets yet, and that is not a problem. Any other kind of path that is
	// not a folder sets the problem.
	if (kind == std::filesystem::file_type::not_found) {
		return names; // none saved yet
	}
	if (kind != std::filesystem::file_type::directory) {
		if (problem) {
			*problem = folder.string() + " is not a folder, so it holds no presets; preset_save cannot write there";
		}
		return names;
	}
	std::filesystem::directory_iterator it(folder, ec);
	if (ec && problem) {
		*problem = "cannot list " + folder.string() + ": " + ec.message();
	}
	// An error while advancing ends the listing, keeping the names found so far.
	for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
		const auto& path = it->path();
		const std::string stem = path.stem().string();
		if (path.extension() == ".cfg" && !presetNameProblem(stem) && stem != kDefaultsPreset
			&& it->is_regular_file(ec)) {
			names.push_back(stem);
		}
	}
	// std::sort compares bytes, so "B" sorts before "a".
	std::sort(names.begin(), names.end());
	return names;
}

std::string presetDescription(const std::filesystem::path& root, const std::string& name) {
	if (name == kDefaultsPreset) {
		return "every setting at its default";
	}
	// An invalid name gives an empty description without touching the disk.
	if (presetNameProblem(name)) {
		return {};
	}
	WholeFile read;
	try {
		read = readWholeFile(presetFile(root, name), kMaxLineFileSize);
	} catch (const Refused&) {
		return {};
	}
	const std::string_view text = read.text;
	for (std::size_t start = 0; start < text.size();) {
		const std::size_t end = std::min(text.find('\n', start), text.size());
		std::string_view line = text.substr(start, end - start);
		start = end + 1;
		const auto first = line.find_first_not_of(" \t");
		if (first == std::string_view::npos) {
			continue;
		}
		line.remove_prefix(first);
		// Blank and non-comment lines are skipped, so the description is the first comment line
		// that has text, wherever it stands in the file. Example: "  # fast setup\r" gives "fast
		// setup".
		const std::size_t mark = line.substr(0, 2) == "//" ? 2 : line[0] == '#' ? 1 : 0;
		if (mark == 0) {
			continue;
		}
		line.remove_prefix(mark);
		const auto from = line.find_first_not_of(" \t");
		const auto to = line.find_last_not_of(" \t\r");
		if (from == std::string_view::npos || to < from) {
			continue;
		}
		std::string description;
		// Control characters in the comment are escaped, as Escapes::ControlOnly selects.
		appendEscaped(description, line.substr(from, to - from + 1), Escapes::ControlOnly);
		return description;
	}
	return {};
}

void PresetMemory::remember(std::string name, std::map<std::string, std::string> values) {
	std::lock_guard lock(mutex_);
	name_ = std::move(name);
	values_ = std::move(values);
}

void PresetMemory::forget() {
	std::lock_guard lock(mutex_);
	name_.reset();
	values_.clear();
}

std::optional<std::string> PresetMemory::lastLoaded() const {
	std::lock_guard lock(mutex_);
	return name_;
}

bool PresetMemory::changedSinceLoad(ConsoleVariables& variables) const {
	std::lock_guard lock(mutex_);
	for (const auto& [name, value] : values_) {
		const ConsoleVariable* variable = variables.find(name);
		// A remembered variable that find no longer returns is skipped. Settings registered after
		// the load are not checked.
		if (variable && variables.value(*variable) != value) {
			return true;
		}
	}
	return false;
}

void removeStalePresetTemporaries(const std::filesystem::path& root) {
	removeStaleTemporaries(presetFolder(root), [](std::string_view file) {
		constexpr std::string_view kExtension = ".cfg";
		// Only file names of the form NAME.cfg, where NAME is a valid preset name, are accepted;
		// ".cfg" alone is too short to match.
		return file.size() > kExtension.size() && file.substr(file.size() - kExtension.size()) == kExtension
			&& !presetNameProblem(file.substr(0, file.size() - kExtension.size()));
	});
}

void addPresetCommands(ConsoleAround& host, PresetMemory& memory) {
	// The commands capture host and memory by reference, so both must outlive the registered
	// commands.
	host.addCommand("preset_save", [&host](const auto& words) { return savePreset(host, words); });
	host.addCommand("preset_load", [&host, &memory](const auto& words) { return loadPreset(host, memory, words); });
	host.addCommand("preset_list", [&host](const auto& words) { return listPresets(host, words); });
	host.addCommand("preset_delete", [&host](const auto& words) { return deletePreset(host, words); });
}

} // namespace sim
