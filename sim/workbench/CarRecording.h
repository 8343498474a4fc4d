#pragma once
#include <filesystem>

#include "sim/text/Refused.h"

namespace sim {

class Host;

// Per-tick telemetry of the local car into a CSV file, one row at the end of
// every tick, with the keys held in that tick. Game thread.
namespace recording {

// Who a recording is for. Scripts (sim_record) and the window (F5) share one;
// the run has one of its own (--record), which holds the whole run whatever
// the script records or stops.
enum class Channel { Script, Run };

// Starts a recording into file, replacing the channel's one under way;
// Refused when the file cannot be written (the one under way has ended).
void start(Host& host, const std::filesystem::path& file, Channel channel = Channel::Script);
bool active(Channel channel = Channel::Script);
// The file the channel records into; empty when it records nothing.
std::filesystem::path file(Channel channel = Channel::Script);
// Ends the channel's recording as stop does; Refused, naming the file and
// the reason, when a row could not be written (a full disk). rows, when
// given, is set to the rows the recording took.
void finish(Host& host, long* rows = nullptr, Channel channel = Channel::Script);

} // namespace recording
} // namespace sim
