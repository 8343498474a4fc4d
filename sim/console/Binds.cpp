/*
 * Keeps the console's key binds in a key-to-line map guarded by a mutex and registers bind,
 * unbind, binds and toggle on the host console. Loading executes cfg/binds.cfg through the console
 * with saving turned off, so the file's own bind lines do not rewrite it. Each change updates the
 * map, then rewrites the file from its saved text and the map, and puts the earlier map back if
 * the write is refused. A key press runs its bound line on the game thread, at once or queued.
 */
#include "sim/console/Binds.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "sim/console/ConfigFile.h"
#include "sim/console/ConsoleLine.h"
#include "sim/console/ConsoleAround.h"
#include "sim/console/KeyNames.h"
#include "sim/plugins/PluginCode.h"
#include "sim/text/Trim.h"
#include "sim/trace/Trace.h"

namespace sim {

namespace {

// Values match as text, or as numbers when both are numbers, so that "1"
// and "1.000000" (as the typed setters write it) are one value.
bool sameValue(const std::string& a, const std::string& b) {
	// Both sides are trimmed first. The number match needs strtod to use all of each string, so `
	// 1.000000 ` matches `1` and `1e0` does too, but `1x` matches only `1x`.
	const std::string x = trimmed(a), y = trimmed(b);
	if (x == y) {
		return true;
	}
	char* endX = nullptr;
	char* endY = nullptr;
	const double dx = std::strtod(x.c_str(), &endX);
	const double dy = std::strtod(y.c_str(), &endY);
	return !x.empty() && !y.empty() && *endX == '\0' && *endY == '\0' && dx == dy;
}

constexpr const char* kFileHeader = "// Key binds, written again by the host on every bind and unbind.\n";

} // namespace

Binds::Binds(ConsoleAround& host) : host_(host) {
	host.addCommand("bind", [this](const auto& words) { return bind(words); });
	host.addCommand("unbind", [this](const auto& words) { return unbind(words); });
	host.addCommand("binds", [this](const auto& words) { return list(words); });
	host.addCommand("toggle", [this](const auto& words) { return toggle(words); });
}

std::filesystem::path Binds::file() const {
	return host_.root() / "cfg" / "binds.cfg";
}

void Binds::clear() {
	std::lock_guard lock(mutex_);
	lines_.clear();
}

void Binds::load() {
	std::error_code ec;
	// A missing file, or one whose existence cannot be checked, means there are no binds to load.
	if (!std::filesystem::exists(file(), ec)) {
		return;
	}
	// While loading_ is set, save returns at once, so each bind line the file executes fills the
	// map without rewriting the file being read.
	loading_ = true;
	host_.execFile(file());
	loading_ = false;
}

std::optional<std::string> Binds::lineOf(const std::string& key) const {
	std::lock_guard lock(mutex_);
	auto it = lines_.find(key);
	if (it == lines_.end()) {
		return std::nullopt;
	}
	return it->second;
}

// A key without a bind counts as handled. On the game thread the line runs now and its result is
// returned; from any other thread it is queued and true is returned before it runs, so a refusal
// there is only printed.
bool Binds::press(const std::string& key) {
	const auto line = lineOf(key);
	if (!line) {
		return true;
	}
	if (host_.onGameThread()) {
		return run(key, *line);
	}
	// The key and line are copied into the queued work, since it runs after this call has
	// returned.
	host_.laterOnGameThread([this, key, line = *line] { run(key, line); });
	return true;
}

bool Binds::run(const std::string& key, const std::string& line) {
	trace::Trace::get().marker("console", "line", line);
	if (host_.console(line)) {
		return true;
	}
	host_.print("the line bound to " + key + " was refused: " + quoteValue(line), true);
	return false;
}

bool Binds::knownKey(const std::string& command, const std::string& key) {
	// A key index of 0 is taken as no such key.
	if (keyIndex(key) != 0) {
		return true;
	}
	host_.print(command + ": the game knows no key named \"" + excerpt(key)
			+ "\" (keys are named as sim_key names them: F3, E, SpaceBar, XboxTypeS_A, ...)",
		true);
	return false;
}

bool Binds::bind(const std::vector<std::string>& words) {
	if (words.size() < 2 || words.size() > 3) {
		host_.print("usage: bind KEY \"LINE\" (put a line with spaces in quotes), or bind KEY to show its line", true);
		return false;
	}
	const std::string& key = words[1];
	if (!knownKey("bind", key)) {
		return false;
	}
	if (words.size() == 2) {
		const auto line = lineOf(key);
		host_.print(line ? key + " = " + quoteValue(*line) : key + " has no bind");
		return true;
	}
	const std::string& line = words[2];
	// A line of only spaces and tabs is refused rather than stored as an empty bind.
	if (line.find_first_not_of(" \t") == std::string::npos) {
		host_.print("bind " + key + ": the line is empty; unbind " + key + " removes a bind", true);
		return false;
	}
	// The line must parse now, so a line that could never run is not saved.
	if (const ParsedLine parsed = parseConsoleLine(line); parsed.error) {
		host_.print("bind " + key + ": cannot read \"" + excerpt(line) + "\": " + *parsed.error, true);
		return false;
	}
	// The old map is kept so save can put it back if the file cannot be written.
	std::map<std::string, std::string> before;
	{
		std::lock_guard lock(mutex_);
		before = lines_;
		lines_[key] = line;
	}
	return save(std::move(before));
}

bool Binds::unbind(const std::vector<std::string>& words) {
	if (words.size() != 2) {
		host_.print("usage: unbind KEY", true);
		return false;
	}
	const std::string& key = words[1];
	if (!knownKey("unbind", key)) {
		return false;
	}
	std::map<std::string, std::string> before;
	{
		std::lock_guard lock(mutex_);
		// Unbinding a key that has no bind fails without touching the map or the file.
		if (!lines_.count(key)) {
			host_.print("unbind: " + key + " has no bind", true);
			return false;
		}
		before = lines_;
		lines_.erase(key);
	}
	return save(std::move(before));
}

bool Binds::list(const std::vector<std::string>& words) {
	if (words.size() != 1) {
		host_.print("usage: binds", true);
		return false;
	}
	std::map<std::string, std::string> lines;
	{
		std::lock_guard lock(mutex_);
		lines = lines_;
	}
	if (lines.empty()) {
		host_.print("no key has a bind");
	}
	for (const auto& [key, line] : lines) {
		host_.print(key + " " + quoteValue(line));
	}
	return true;
}

// When the read or the write is refused, the map goes back to before, so map and file agree; a
// saved file with set-aside content is reported and its replacement is written.
bool Binds::save(std::map<std::string, std::string> before) {
	if (loading_) {
		return true;
	}
	try {
		const SavedFile saved = readSavedFile(file());
		if (!saved.putAside.empty()) {
			host_.print(file().filename().string() + ": " + saved.putAside + "; writing a new one", true);
		}
		std::map<std::string, std::string> lines;
		{
			std::lock_guard lock(mutex_);
			// The map is copied under the lock as it stands at the moment of writing.
			lines = lines_;
		}
		writeFileAtomically(file(), bindsText(saved.text, lines));
		return true;
	} catch (const Refused& e) {
		{
			std::lock_guard lock(mutex_);
			lines_ = std::move(before);
		}
		host_.print("binds not changed: " + std::string(e.what()), true);
		return false;
	}
}

// Rebuilds the file text: a line holding one bind of a known key becomes that key's current bind
// at its first place, later duplicates and unbound keys are dropped, other lines are copied as
// they are, and binds not yet written are added at the end in key order. Example with map F3 to c
// and E to d: a comment, a bind of F3 and a second bind of F3 become the comment, F3's bind with
// c, then E's bind with d.
std::string bindsText(std::string_view saved, const std::map<std::string, std::string>& lines) {
	auto bindLine = [](const std::string& key, const std::string& line) {
		return "bind " + key + ' ' + quoteValue(line) + '\n';
	};
	// Only an empty saved text gets the header line; otherwise the file's own first lines are
	// kept.
	std::string out = saved.empty() ? kFileHeader : "";
	std::set<std::string> written;
	for (std::size_t start = 0; start < saved.size();) {
		// With no newline left, the rest of the text is the last line; each copied line gets '\n',
		// so a file without a final newline gains one.
		const std::size_t end = std::min(saved.find('\n', start), saved.size());
		const std::string_view text = saved.substr(start, end - start);
		start = end + 1;
		std::string_view line = text;
		// The '\r' is removed only for parsing; a copied line keeps it.
		if (!line.empty() && line.back() == '\r') {
			line.remove_suffix(1);
		}
		const ParsedLine parsed = parseConsoleLine(line);
		const bool bind = !parsed.error && parsed.commands.size() == 1 && parsed.commands[0].size() == 3
			&& parsed.commands[0][0] == "bind" && keyIndex(parsed.commands[0][1]) != 0;
		if (!bind) {
			// Comments, settings, whatever else the user wrote stays as it is.
			out += text;
			out += '\n';
			continue;
		}
		// A bind of ours: the key's line now, where it stood; gone once unbound.
		const std::string& key = parsed.commands[0][1];
		if (const auto it = lines.find(key); it != lines.end() && written.insert(key).second) {
			out += bindLine(key, it->second);
		}
	}
	for (const auto& [key, line] : lines) {
		if (!written.count(key)) {
			out += bindLine(key, line);
		}
	}
	return out;
}

bool Binds::toggle(const std::vector<std::string>& words) {
	if (words.size() != 4) {
		host_.print("usage: toggle NAME A B (sets NAME to B when it is A, else to A)", true);
		return false;
	}
	ConsoleVariable* variable = host_.variables().find(words[1]);
	if (!variable) {
		host_.print("toggle: no variable named " + excerpt(words[1]), true);
		return false;
	}
	// The current value is compared as sameValue does: equal to A sets B, anything else sets A.
	// For example, `toggle x 0 1` with x at 1.000000 sets 0, and with x at 5 sets 0.
	const std::string& next = sameValue(host_.variables().value(*variable), words[2]) ? words[3] : words[2];
	std::string clamped;
	{
		PluginCodeGuard guard;
		try {
			host_.variables().set(*variable, next, &clamped);
		} catch (const Refused& e) {
			host_.print(words[1] + ": " + e.what(), true);
			return false;
		}
	}
	// Whatever set wrote into clamped is printed as an ordinary message, not an error.
	if (!clamped.empty()) {
		host_.print(words[1] + ": " + clamped);
	}
	host_.variables().noteSetByHand(*variable);
	return true;
}

} // namespace sim
