#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "sim/game/GameState.h"
#include "sim/text/Refused.h"

namespace sim::game {

class Course;

// Writes one CSV row per tick about one car: where it is, how it moves, what
// the driver holds, and the game's gravity and top speed at that moment.
// Numbers are the shortest text that reads back as the same float, so a row
// holds the car's state exactly.
class Telemetry {
public:
	Telemetry() = default;
	Telemetry(const Telemetry&) = delete;
	Telemetry& operator=(const Telemetry&) = delete;
	~Telemetry();

	// Starts a new file (replacing an old one) and writes the header line;
	// Refused when it cannot be created.
	void start(const std::filesystem::path& file);
	// Flushes and closes the file; recording ends. Refused, once closed, when
	// a row could not be written: rows are written a tick at a time, and the
	// first failure among them is told here.
	void stop();
	bool recording() const { return file_ != nullptr; }
	// The file of the recording under way, or of the last one.
	const std::filesystem::path& file() const { return path_; }
	long rows() const { return rows_; }

	// One row; seconds is the time since the recording started, at the end
	// of the tick; keys the held keys that reached the game, joined by '+'.
	// A tick without a car gives a row with only the time, the rules and keys.
	// On a track, course gives the lap and gate columns.
	void record(double seconds, const CarState* car, const Rules& rules, std::string_view keys = {},
		const Course* course = nullptr);

	static const char* header();

private:
	void noteWriteError();
	// Closes the file; the first failure of the recording, if any.
	std::string close();
	std::FILE* file_ = nullptr;
	std::filesystem::path path_;
	std::string error_; // the first failure of the recording under way
	long rows_ = 0;
};

} // namespace sim::game
