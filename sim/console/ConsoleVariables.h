#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/text/Refused.h"
// quoteValue, which writes a value so that it reads back as it was.
#include "sim/text/TextEscape.h"
#include "src/host/wrappers/CVarWrapper.h"

namespace sim {

// The plug-in's switch: while it is 0 the plug-in's other variables are
// taken but change nothing, which the console and the HUD say, since a new
// player cannot tell otherwise.
inline constexpr const char* kPluginSwitch = "brantel_plugin_enabled";
inline constexpr const char* kPluginPrefix = "brantel_";

struct ConsoleVariable {
	std::string name;
	std::string value;
	std::string defaultValue;
	std::string description;
	bool searchable = false;
	bool hasMin = false;
	float min = 0;
	bool hasMax = false;
	float max = 0;
	bool saveToConfig = false;
	std::uintptr_t owner = 0; // the plug-in that registered it
	bool changed = false; // set to a value in this run (not only registered)
	struct Handler {
		std::uintptr_t plugin;
		std::function<void(std::string, CVarWrapper)> run;
	};
	// Replaced whole when a handler is added or removed, so that a set takes
	// the current list without copying it.
	std::shared_ptr<const std::vector<Handler>> handlers;

	// Guards value and handlers: a set of one variable never waits for a
	// reader or a writer of another. A copy gets a lock of its own.
	struct Lock {
		std::mutex mutex;
		Lock() = default;
		Lock(const Lock&) {}
		Lock& operator=(const Lock&) { return *this; }
	};
	mutable Lock lock;
};

// The longest value a variable takes, in bytes. The configuration holds one
// line per saved variable, each at most four times its value (every byte
// escaped), and is read back only up to kMaxLineFileSize (16 MB): at this
// limit 250 variables, every one at the limit, still read.
inline constexpr std::size_t kLongestValue = 16 * 1024;

// Every console variable registered by a plug-in. Values are text; a variable
// with a range only takes finite numbers and clamps them to the range.
class ConsoleVariables {
public:
	// A second registration of the same name returns the variable as it is.
	ConsoleVariable& add(ConsoleVariable variable);
	// Takes no lock and allocates nothing.
	ConsoleVariable* find(std::string_view name);
	std::vector<std::string> names() const;

	// Stores the value and runs the handlers on the calling thread. Refused,
	// with the reason, when the value is not taken (not a number where one is
	// due, or longer than kLongestValue); the old value then stays. A number
	// brought into the variable's range is stored as the bound; clamped then
	// tells so, and to what.
	void set(ConsoleVariable& variable, const std::string& text, std::string* clamped = nullptr);
	void notify(ConsoleVariable& variable);
	// Puts a value back without running the handlers: for a handler that
	// refuses what was set.
	void restore(ConsoleVariable& variable, std::string value);
	std::string value(const ConsoleVariable& variable) const;
	void addHandler(ConsoleVariable& variable, ConsoleVariable::Handler handler);
	void removeHandlers(std::uintptr_t plugin);

	// The configuration to save, from the saved one: its lines stay as they
	// were, except that a variable saved to the configuration and changed in
	// this run gets its line replaced by NAME "VALUE"; every such variable
	// without a line gets one at the end.
	std::string configText(std::string_view saved = {}) const;
	// Forgets every variable; no other thread may use them meanwhile.
	void clear();

	// The last value a person set by hand (a console line or a bind), as
	// NAME VALUE, counted so that a view can tell a new one; any thread.
	struct Change {
		std::string text;
		unsigned long count = 0; // 0: none yet
	};
	void noteSetByHand(const ConsoleVariable& variable);
	// A change by hand told as a whole (a preset loaded) instead of by the
	// last of the values it set.
	void noteByHand(std::string text);
	Change lastSetByHand() const;

private:
	void runHandlers(ConsoleVariable& variable, const std::string& oldValue);
	void publishNames(); // with mutex_ held

	// Guards the set of variables (not their values).
	mutable std::mutex mutex_;
	std::deque<ConsoleVariable> variables_; // addresses stay put: handles point here
	std::map<std::string, ConsoleVariable*, std::less<>> byName_;
	// The names in order, for lookups that take no lock: replaced whole when
	// a variable is added, which is rare; the replaced ones are kept until
	// clear(), so a lookup that still reads one stays sound.
	struct NameIndex {
		std::vector<std::pair<std::string_view, ConsoleVariable*>> entries;
		std::uint64_t serial = 0; // never the same twice in a run, whatever the address
	};
	std::atomic<const NameIndex*> names_{nullptr};
	std::vector<std::unique_ptr<const NameIndex>> nameIndexes_;
	mutable std::mutex changeMutex_;
	Change lastChange_;
};

// Typed readings of a value text, as the getters give them.
int valueAsInt(const std::string& text);
float valueAsFloat(const std::string& text);
bool valueAsBool(const std::string& text);
// Formats as the typed setters store: "%d" and "%f".
std::string formatInt(int value);
std::string formatFloatValue(float value);

} // namespace sim
