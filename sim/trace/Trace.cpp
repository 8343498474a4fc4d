/*
 * Records plug-in calls as JSON lines, each tagged with a sequence number and the calling thread's
 * name, into a file, an in-memory capture, or both. open and capture switch the two outputs and
 * whether reads are recorded; call, callWithResult, read and marker build a line body and hand it
 * to emit, which numbers and writes it under the mutex. Only the first write error is kept, and
 * close reports it as Refused. The single Trace is reached through get.
 */
#include "sim/trace/Trace.h"

#include "sim/platform/Platform.h"
#include "sim/text/TextEscape.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace sim::trace {

namespace {
// Each thread reads as "main" until setThreadName; only the pointer is stored, so the name must
// outlive its use.
thread_local const char* tThreadName = "main";
// When 200000 call lines are held, the oldest 100000 are dropped before the next is kept.
constexpr std::size_t kCaptureLimit = 200000;

void appendString(std::string& out, const std::string& s) {
	out += '"';
	appendEscaped(out, s, Escapes::Json);
	out += '"';
}

void appendArg(std::string& out, const Arg& arg) {
	std::visit(
		[&out](const auto& v) {
			using T = std::decay_t<decltype(v)>;
			// Each Arg alternative becomes JSON: nullptr as null, bool as true or false, strings
			// escaped in quotes, vectors and rotators as arrays.
			if constexpr (std::is_same_v<T, std::nullptr_t>) {
				out += "null";
			} else if constexpr (std::is_same_v<T, bool>) {
				out += v ? "true" : "false";
			} else if constexpr (std::is_same_v<T, long long>) {
				out += std::to_string(v);
			} else if constexpr (std::is_same_v<T, float>) {
				out += formatFloat(v);
			} else if constexpr (std::is_same_v<T, std::string>) {
				appendString(out, v);
			} else if constexpr (std::is_same_v<T, Vector>) {
				out += '[' + formatFloat(v.X) + ',' + formatFloat(v.Y) + ',' + formatFloat(v.Z) + ']';
			} else if constexpr (std::is_same_v<T, Vector2>) {
				out += '[' + std::to_string(v.X) + ',' + std::to_string(v.Y) + ']';
			} else if constexpr (std::is_same_v<T, Rotator>) {
				out += '[' + std::to_string(v.Pitch) + ',' + std::to_string(v.Yaw) + ',' + std::to_string(v.Roll) + ']';
			}
		},
		arg.value);
}

void appendArgs(std::string& out, std::initializer_list<Arg> args) {
	out += "\"args\":[";
	bool first = true;
	for (const Arg& a : args) {
		if (!first) {
			out += ',';
		}
		first = false;
		appendArg(out, a);
	}
	out += ']';
}
} // namespace

namespace {
// Set once the trace exists: every host call asks for it, and a function's
// own static would cost a check of its guard each time. (Not a constinit
// object: the Windows runtime's mutex is not constant-initialized.)
std::atomic<Trace*> gTrace{nullptr};

// The function static makes creation happen once even if threads race on the first call; the
// release store pairs with get's acquire load, so a thread that sees the pointer sees a built
// Trace.
Trace& makeTrace() {
	static Trace trace;
	gTrace.store(&trace, std::memory_order_release);
	return trace;
}
} // namespace

Trace& Trace::get() {
	Trace* trace = gTrace.load(std::memory_order_acquire);
	return trace ? *trace : makeTrace();
}

void setThreadName(const char* name) {
	tThreadName = name;
}
const char* threadName() {
	return tThreadName;
}

std::string formatFloat(float f) {
	// JSON has no NaN or infinity, so these are written as quoted strings; finite values use %.9g,
	// enough digits to read back the same float, so 0.1f prints 0.100000001.
	if (std::isnan(f)) {
		return "\"nan\"";
	}
	if (std::isinf(f)) {
		return f > 0 ? "\"inf\"" : "\"-inf\"";
	}
	char buf[32];
	std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
	return buf;
}

void Trace::open(const std::filesystem::path& file, bool withReads) {
	std::lock_guard lock(mutex_);
	// Reopening closes the earlier file and starts clean, with the write error cleared.
	if (file_) {
		std::fclose(file_);
	}
	path_ = file.string();
	writeError_.clear();
	file_ = platform::openFile(file, "wb");
	if (!file_) {
		writeError_ = std::strerror(errno);
	}
	reads_ = withReads;
	// A failed open still leaves the trace active if capture is on; state is set before the
	// Refused is thrown.
	active_ = file_ != nullptr || capture_;
	if (!file_) {
		throw Refused(failure());
	}
}

void Trace::capture(bool on, bool withReads) {
	std::lock_guard lock(mutex_);
	capture_ = on;
	reads_ = withReads;
	active_ = file_ != nullptr || capture_;
	if (!on) {
		// Turning capture off drops every line captured so far.
		captured_.clear();
	}
}

std::vector<std::string> Trace::takeCaptured() {
	std::lock_guard lock(mutex_);
	// The caller takes the captured lines and the capture starts empty.
	return std::exchange(captured_, {});
}

void Trace::close() {
	std::lock_guard lock(mutex_);
	if (file_) {
		if (std::fflush(file_) != 0 || std::ferror(file_)) {
			noteWriteError();
		}
		if (std::fclose(file_) != 0) {
			noteWriteError();
		}
	}
	file_ = nullptr;
	active_ = capture_;
	// seq restarts, so the next file's first line is seq 1; a write error is thrown after this
	// reset and stays until the next open clears it.
	seq_ = 0;
	if (!writeError_.empty()) {
		throw Refused(failure());
	}
}

std::string Trace::file() const {
	std::lock_guard lock(mutex_);
	return file_ ? path_ : std::string();
}

std::string Trace::failure() const {
	return "cannot write " + path_ + ": " + writeError_;
}

void Trace::noteWriteError() {
	if (writeError_.empty()) {
		// Only the first error is kept; errno 0 is reported as EIO.
		writeError_ = std::strerror(errno != 0 ? errno : EIO);
	}
}

void Trace::emit(std::string body) {
	std::lock_guard lock(mutex_);
	// seq is bumped under the lock, so numbers are gapless and in write order across threads.
	std::string line = "{\"seq\":" + std::to_string(++seq_) + ",\"thread\":\"" + threadName() + "\"," + body + '}';
	if (file_) {
		if (std::fputs(line.c_str(), file_) == EOF || std::fputc('\n', file_) == EOF) {
			noteWriteError();
		}
	}
	// Only bodies starting with "call" are captured; host markers go to the file alone.
	if (capture_ && body.rfind("\"call\"", 0) == 0) {
		// Bounded: a long run keeps its most recent calls.
		if (captured_.size() >= kCaptureLimit) {
			// At 200000 lines the first 100000 are erased, leaving 100001 once the new line is
			// added.
			captured_.erase(captured_.begin(), captured_.begin() + kCaptureLimit / 2);
		}
		captured_.push_back(std::move(line));
	}
}

void Trace::call(std::string_view name, std::initializer_list<Arg> args) {
	// Returns before any text is built when neither file nor capture is on.
	if (!active_) {
		return;
	}
	std::string body = "\"call\":";
	appendString(body, std::string(name));
	body += ',';
	appendArgs(body, args);
	emit(std::move(body));
}

void Trace::callWithResult(std::string_view name, std::initializer_list<Arg> args, const Arg& result) {
	if (!active_) {
		return;
	}
	std::string body = "\"call\":";
	appendString(body, std::string(name));
	body += ',';
	appendArgs(body, args);
	body += ",\"result\":";
	appendArg(body, result);
	emit(std::move(body));
}

void Trace::read(std::string_view name, std::initializer_list<Arg> args, const Arg& result) {
	// A read is recorded only when tracing is active and reads were asked for.
	if (!active_ || !reads_) {
		return;
	}
	callWithResult(name, args, result);
}

void Trace::marker(std::string_view kind, std::string_view field, const Arg& value) {
	if (!active_) {
		return;
	}
	std::string body = "\"host\":";
	appendString(body, std::string(kind));
	// With an empty field the line holds only the kind, as {"host":kind}.
	if (!field.empty()) {
		body += ',';
		appendString(body, std::string(field));
		body += ':';
		appendArg(body, value);
	}
	emit(std::move(body));
}

} // namespace sim::trace
