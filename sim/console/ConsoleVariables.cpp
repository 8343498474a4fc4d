/*
 * Keeps the plug-ins' console variables as text and turns that text to and from int, float and
 * bool. add puts each variable in a deque, whose elements never move, and republishes a sorted
 * name index, so find can search without a lock. set checks and clamps a value under the
 * variable's own lock, then runs its handlers with the lock released. configText merges current
 * values into a saved configuration text, line by line. mutex_ guards the set of variables; when
 * both locks are taken, mutex_ is taken first.
 */
#include "sim/console/ConsoleVariables.h"

#include "sim/console/ConsoleLine.h"
#include "sim/text/NumberText.h"
#include "sim/text/TextEscape.h"
#include "sim/text/Trim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

namespace sim {

namespace {

// A finite single-precision number spelled out in the whole text.
std::optional<float> parseFiniteFloat(const std::string& text) {
	return readFloat(trimmed(text));
}

// Whole numbers within the int range are written as integers and anything else as "%f": a bound of
// 100.0 gives "100", a bound of 0.5 gives "0.500000".
std::string formatClamped(float value) {
	if (value == std::floor(value) && std::fabs(value) < 2147483648.0f) {
		return formatInt(static_cast<int>(value));
	}
	return formatFloatValue(value);
}

} // namespace

// Trailing text is ignored and the fraction truncates toward zero: "3.9" gives 3, "-2.5" gives -2,
// "1e10" saturates to the int maximum, and "abc" gives 0.
int valueAsInt(const std::string& text) {
	const std::string t = trimmed(text);
	char* end = nullptr;
	const double d = std::strtod(t.c_str(), &end);
	if (end == t.c_str() || std::isnan(d)) {
		return 0;
	}
	// Beyond the int range the value saturates rather than wrapping.
	if (d >= 2147483647.0) {
		return std::numeric_limits<int>::max();
	}
	if (d <= -2147483648.0) {
		return std::numeric_limits<int>::min();
	}
	return static_cast<int>(d);
}

// Like valueAsInt, text after the number is ignored ("2.5x" gives 2.5), and text with no number
// gives 0.
float valueAsFloat(const std::string& text) {
	const std::string t = trimmed(text);
	char* end = nullptr;
	const float f = std::strtof(t.c_str(), &end);
	if (end == t.c_str()) {
		return 0.0f;
	}
	return f;
}

bool valueAsBool(const std::string& text) {
	const std::string t = trimmed(text);
	if (t == "true" || t == "True" || t == "TRUE") {
		return true;
	}
	// Any other word falls through to the integer reading: "yes" gives 0 and so false, and "0.5"
	// truncates to 0 and so is also false.
	return valueAsInt(t) != 0;
}

std::string formatInt(int value) {
	return std::to_string(value);
}

std::string formatFloatValue(float value) {
	char buf[64];
	std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
	return buf;
}

ConsoleVariable& ConsoleVariables::add(ConsoleVariable variable) {
	std::lock_guard lock(mutex_);
	// On a duplicate name the argument is dropped entirely, so its default, range and flags never
	// replace the ones already registered.
	if (auto it = byName_.find(variable.name); it != byName_.end()) {
		return *it->second;
	}
	variable.value = variable.defaultValue;
	// The reference is taken after push_back: a deque keeps existing elements in place when it
	// grows at the end, so earlier handles and index entries stay valid.
	variables_.push_back(std::move(variable));
	ConsoleVariable& added = variables_.back();
	byName_[added.name] = &added;
	publishNames();
	return added;
}

namespace {
std::atomic<std::uint64_t> gIndexSerial{0};

// The last variable found on this thread, in the index it was found in: a
// plug-in that sets one variable every tick finds it without a search.
struct LastFound {
	std::uint64_t serial = 0;
	ConsoleVariable* variable = nullptr;
};
thread_local LastFound tLastFound;
} // namespace

void ConsoleVariables::publishNames() {
	auto index = std::make_unique<NameIndex>();
	// The serial comes from a process-wide counter, so a thread's cached lookup can never match a
	// newer index, even one that reuses a freed address.
	index->serial = ++gIndexSerial;
	index->entries.reserve(byName_.size());
	// The map's order is the names' byte order, which the lookup searches by.
	for (const auto& [name, v] : byName_) {
		index->entries.emplace_back(v->name, v);
	}
	// Release pairs with the acquire in find, so a reader that sees this pointer also sees the
	// filled entries.
	names_.store(index.get(), std::memory_order_release);
	nameIndexes_.push_back(std::move(index));
}

ConsoleVariable* ConsoleVariables::find(std::string_view name) {
	const NameIndex* index = names_.load(std::memory_order_acquire);
	if (!index) {
		return nullptr;
	}
	// The variables of an index stay where they are until it is replaced.
	if (tLastFound.serial == index->serial && tLastFound.variable->name == name) {
		return tLastFound.variable;
	}
	const auto& entries = index->entries;
	// The entries come from a std::map with std::less<>, whose byte order matches string_view
	// comparison, so lower_bound finds a name exactly when it is present.
	const auto it = std::lower_bound(entries.begin(), entries.end(), name,
		[](const auto& entry, std::string_view wanted) { return entry.first < wanted; });
	if (it == entries.end() || it->first != name) {
		return nullptr;
	}
	tLastFound = {index->serial, it->second};
	return it->second;
}

std::vector<std::string> ConsoleVariables::names() const {
	std::lock_guard lock(mutex_);
	std::vector<std::string> out;
	for (const auto& [name, v] : byName_) {
		out.push_back(name);
	}
	return out;
}

void ConsoleVariables::set(ConsoleVariable& variable, const std::string& text, std::string* clamped) {
	// This check comes before any lock is taken or any parsing is done, and on refusal the stored
	// value stays as it was.
	if (text.size() > kLongestValue) {
		// What could not be read back from the configuration is not taken.
		throw Refused("a value of " + std::to_string(text.size()) + " bytes is longer than the "
			+ std::to_string(kLongestValue) + " a value holds; " + variable.name + " keeps its value");
	}
	std::string oldValue;
	{
		std::lock_guard lock(variable.lock.mutex);
		std::string stored = text;
		if (variable.hasMin || variable.hasMax) {
			const auto number = parseFiniteFloat(text);
			if (!number) {
				// Built piece by piece: GCC 12 misreads "literal" + string here at -O3.
				std::string reason(1, '"');
				reason += excerpt(text);
				reason += "\" is not a finite number; ";
				reason += variable.name;
				reason += " keeps ";
				reason += variable.value;
				throw Refused(reason);
			}
			float v = *number;
			const bool below = variable.hasMin && v < variable.min;
			const bool above = variable.hasMax && v > variable.max;
			if (below) {
				v = variable.min;
			}
			if (above) {
				v = variable.max;
			}
			// A value inside the range is stored trimmed: with min 0 and max 10, " 12 " is stored
			// as "10" and clamped reads "12 is above its maximum; set to 10". A variable with no
			// range keeps the text exactly as given.
			stored = (below || above) ? formatClamped(v) : trimmed(text);
			if (clamped && (below || above)) {
				*clamped = excerpt(trimmed(text)) + (below ? " is below its minimum" : " is above its maximum")
					+ "; set to " + stored;
			}
		}
		oldValue = std::exchange(variable.value, std::move(stored));
		variable.changed = true;
	}
	// Handlers are called after the lock is released, so they can read or set this variable
	// without deadlocking.
	runHandlers(variable, oldValue);
}

void ConsoleVariables::notify(ConsoleVariable& variable) {
	// The current value is passed as the old one, so a handler sees no difference between old and
	// new.
	runHandlers(variable, value(variable));
}

// The changed flag is left as it is, so restoring a value does not affect what configText writes.
void ConsoleVariables::restore(ConsoleVariable& variable, std::string value) {
	std::lock_guard lock(variable.lock.mutex);
	variable.value = std::move(value);
}

std::string ConsoleVariables::value(const ConsoleVariable& variable) const {
	std::lock_guard lock(variable.lock.mutex);
	return variable.value;
}

void ConsoleVariables::addHandler(ConsoleVariable& variable, ConsoleVariable::Handler handler) {
	std::lock_guard lock(variable.lock.mutex);
	// Copy on write: a runHandlers that already holds the previous list keeps iterating it
	// unchanged.
	auto handlers = variable.handlers ? std::make_shared<std::vector<ConsoleVariable::Handler>>(*variable.handlers)
									  : std::make_shared<std::vector<ConsoleVariable::Handler>>();
	handlers->push_back(std::move(handler));
	variable.handlers = std::move(handlers);
}

void ConsoleVariables::removeHandlers(std::uintptr_t plugin) {
	std::lock_guard lock(mutex_);
	for (auto& v : variables_) {
		std::lock_guard own(v.lock.mutex);
		if (!v.handlers) {
			continue;
		}
		// Each variable that has handlers gets a new list, even when none of its handlers belong
		// to this plug-in.
		auto kept = std::make_shared<std::vector<ConsoleVariable::Handler>>();
		for (const auto& h : *v.handlers) {
			if (h.plugin != plugin) {
				kept->push_back(h);
			}
		}
		v.handlers = std::move(kept);
	}
}

void ConsoleVariables::runHandlers(ConsoleVariable& variable, const std::string& oldValue) {
	// Handlers run without the lock: they read and set variables themselves.
	std::shared_ptr<const std::vector<ConsoleVariable::Handler>> handlers;
	{
		std::lock_guard lock(variable.lock.mutex);
		// The snapshot fixes the list for this run: handlers added or removed by a handler take
		// effect only on the next set.
		handlers = variable.handlers;
	}
	if (!handlers) {
		return;
	}
	for (const auto& h : *handlers) {
		// The handle given to each handler is the variable's address as an integer.
		h.run(oldValue, CVarWrapper(reinterpret_cast<std::uintptr_t>(&variable)));
	}
}

std::string ConsoleVariables::configText(std::string_view saved) const {
	std::lock_guard lock(mutex_);
	auto line = [](const ConsoleVariable& v) {
		std::lock_guard own(v.lock.mutex);
		return v.name + ' ' + quoteValue(v.value) + '\n';
	};
	auto changed = [](const ConsoleVariable& v) {
		std::lock_guard own(v.lock.mutex);
		return v.changed;
	};
	std::string out;
	std::set<std::string_view> written;
	// Each emitted line ends in '\n', even when the saved text has no final line end. An empty
	// saved text skips this loop, so every saved variable is appended in name order.
	for (std::size_t start = 0; start < saved.size();) {
		const std::size_t end = std::min(saved.find('\n', start), saved.size());
		const std::string_view text = saved.substr(start, end - start);
		start = end + 1;
		const ParsedLine parsed = parseConsoleLine(text);
		const ConsoleVariable* v = nullptr;
		// Only a line that is exactly one command of two words counts as a variable's line;
		// comments, multi-command lines and unreadable lines are copied through unchanged.
		if (!parsed.error && parsed.commands.size() == 1 && parsed.commands[0].size() == 2) {
			const auto it = byName_.find(parsed.commands[0][0]);
			if (it != byName_.end() && it->second->saveToConfig) {
				v = it->second;
			}
		}
		if (v && changed(*v)) {
			// Replaced where it stood; a second line for it would undo the change when read back.
			if (written.insert(v->name).second) {
				out += line(*v);
			}
			continue;
		}
		if (v) {
			// An unchanged variable keeps its line or lines as they were, and is marked written so
			// it is not appended again at the end.
			written.insert(v->name);
		}
		out += text;
		out += '\n';
	}
	for (const auto& [name, v] : byName_) {
		if (v->saveToConfig && !written.count(name)) {
			out += line(*v);
		}
	}
	return out;
}

void ConsoleVariables::clear() {
	std::lock_guard lock(mutex_);
	// The published index is cleared before anything is freed, so a later find returns null
	// instead of reaching freed entries.
	names_.store(nullptr, std::memory_order_release);
	nameIndexes_.clear();
	byName_.clear();
	variables_.clear();
}

void ConsoleVariables::noteSetByHand(const ConsoleVariable& variable) {
	// The name and value are joined with a plain space, without quoting.
	noteByHand(variable.name + " " + value(variable));
}

void ConsoleVariables::noteByHand(std::string text) {
	std::lock_guard lock(changeMutex_);
	lastChange_.text = std::move(text);
	// The count rises on every note, so a view can tell a new change even when its text repeats.
	++lastChange_.count;
}

ConsoleVariables::Change ConsoleVariables::lastSetByHand() const {
	std::lock_guard lock(changeMutex_);
	return lastChange_;
}

} // namespace sim
