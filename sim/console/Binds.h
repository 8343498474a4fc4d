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

// Console lines put on keys: `bind KEY "LINE"`, `unbind KEY`, `binds`, and
// `toggle NAME A B`, the command binds are mostly for. Keys are named as the
// game names them. The binds live in cfg/binds.cfg, written again on every
// change and run at start before the saved configuration.
class Binds {
public:
	// Registers the commands with the console.
	explicit Binds(ConsoleAround& host);

	std::filesystem::path file() const;
	// Forgets every bind (the host starts over).
	void clear();
	// Runs cfg/binds.cfg when there is one. Game thread.
	void load();
	// The key went down: its line, if it has one, runs on the game thread,
	// at once when called there, else with the next tick. Any thread; false
	// when the line ran at once and was refused.
	bool press(const std::string& key);
	std::optional<std::string> lineOf(const std::string& key) const;

private:
	bool bind(const std::vector<std::string>& words);
	bool unbind(const std::vector<std::string>& words);
	bool list(const std::vector<std::string>& words);
	bool toggle(const std::vector<std::string>& words);
	bool knownKey(const std::string& command, const std::string& key);
	// Writes the binds, or puts the old ones back and says why it could not.
	bool save(std::map<std::string, std::string> before);
	bool run(const std::string& key, const std::string& line);

	ConsoleAround& host_;
	mutable std::mutex mutex_; // press() reads the binds from the render thread
	std::map<std::string, std::string> lines_;
	bool loading_ = false; // the file being run is not written again meanwhile
};

// The binds file to write, from the saved one: its lines stay as they were,
// except that a bind of a known key is replaced by the key's line now (or
// dropped when the key has none); binds without a line get one at the end.
std::string bindsText(std::string_view saved, const std::map<std::string, std::string>& lines);

} // namespace sim
