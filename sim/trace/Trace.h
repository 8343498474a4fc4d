#pragma once
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sim/text/Refused.h"
#include "src/host/wrappers/WrapperStructs.h"

namespace sim::trace {

// One argument or result of a traced call.
struct Arg {
	using Value = std::variant<std::nullptr_t, bool, long long, float, std::string, Vector, Vector2, Rotator>;
	Value value;
	Arg(std::nullptr_t) : value(nullptr) {}
	Arg(bool b) : value(b) {}
	Arg(int i) : value(static_cast<long long>(i)) {}
	Arg(unsigned char i) : value(static_cast<long long>(i)) {}
	Arg(long long i) : value(i) {}
	Arg(float f) : value(f) {}
	Arg(const char* s) : value(std::string(s)) {}
	Arg(std::string s) : value(std::move(s)) {}
	Arg(std::string_view s) : value(std::string(s)) {}
	Arg(Vector v) : value(v) {}
	Arg(Vector2 v) : value(v) {}
	Arg(Rotator r) : value(r) {}
};

// Names the calling thread in the trace ("game", "render"; "main" by default).
void setThreadName(const char* name);
const char* threadName();

// JSON text of a float that reads back as the same 32-bit value.
std::string formatFloat(float f);

// The JSON Lines trace of every plug-in call into the host that changes or
// draws something (and, when asked, of every read), plus host markers.
class Trace {
public:
	// The one trace of the process, defined in the host library (see Host::get).
	static Trace& get();

	// Refused, naming the file and the reason, when it cannot be written.
	void open(const std::filesystem::path& file, bool withReads);
	// Keeps the call lines in memory besides the file (the most recent
	// 200,000 at most); for tests and script expectations.
	void capture(bool on, bool withReads = false);
	std::vector<std::string> takeCaptured();
	// Refused, once closed, when a line could not be written (a full disk, a
	// broken device), naming the file and the reason: lines are written as
	// the calls come, and the first failure among them is told here.
	void close();
	// The file the trace is written to; empty when it is written to none.
	std::string file() const;
	bool active() const { return active_.load(std::memory_order_relaxed); }
	bool reads() const { return reads_.load(std::memory_order_relaxed); }

	void call(std::string_view name, std::initializer_list<Arg> args);
	void callWithResult(std::string_view name, std::initializer_list<Arg> args, const Arg& result);
	// Only written with reads on.
	void read(std::string_view name, std::initializer_list<Arg> args, const Arg& result);
	// {"host":KIND} plus one field.
	void marker(std::string_view kind, std::string_view field, const Arg& value);

private:
	void emit(std::string line);
	void noteWriteError(); // with mutex_ held
	std::string failure() const; // the first failure, with mutex_ held
	mutable std::mutex mutex_;
	std::FILE* file_ = nullptr;
	std::string path_; // for messages
	std::string writeError_; // the first failure since open
	bool capture_ = false;
	std::vector<std::string> captured_;
	std::atomic<bool> active_{false};
	std::atomic<bool> reads_{false};
	long seq_ = 0;
};

} // namespace sim::trace

// The arguments are only built when the trace is on: a plug-in call costs no
// more than its effect otherwise.
#define SIM_TRACE_CALL(...)                                                                                            \
	do {                                                                                                               \
		if (::sim::trace::Trace::get().active())                                                                       \
			::sim::trace::Trace::get().call(__VA_ARGS__);                                                              \
	} while (0)
#define SIM_TRACE_CALL_RESULT(...)                                                                                     \
	do {                                                                                                               \
		if (::sim::trace::Trace::get().active())                                                                       \
			::sim::trace::Trace::get().callWithResult(__VA_ARGS__);                                                    \
	} while (0)
#define SIM_TRACE_READ(...)                                                                                            \
	do {                                                                                                               \
		if (::sim::trace::Trace::get().reads())                                                                        \
			::sim::trace::Trace::get().read(__VA_ARGS__);                                                              \
	} while (0)
