#pragma once
#include <filesystem>
#include <string>

namespace sim {

class Host;

// Per-tick telemetry of the local car into a CSV file, one row at the end of
// every tick, with the keys held in that tick. One recording at a time in a
// process; scripts (sim_record) and the window (F5) share it. Game thread.
namespace recording {

// Starts a recording into file, replacing one under way. False, with the
// reason in error, when the file cannot be written.
bool start(Host& host, const std::filesystem::path& file, std::string& error);
// Ends the recording; returns the rows it wrote (0 when none was under way).
long stop(Host& host);
bool active();
// The file being recorded into; empty when no recording is under way.
std::filesystem::path file();
// Ends the recording as stop does; false, with the file and the reason in
// error, when a row could not be written (a full disk).
// rows, when given, is set to the rows the recording took.
bool finish(Host& host, std::string& error, long* rows = nullptr);

} // namespace recording
} // namespace sim
