#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Work that goes with the game's ticks one at a time where the game ticks by
// itself (the window): a replay hands the local car one recorded row a tick.
// Game thread.
namespace sim::app::tickfeed {

// A step runs at the start of each tick, before it; it returns true while it
// drives the local car this tick (the driver's own controls wait), false
// when it is done, after which it is dropped. Replaces a feed under way.
void set(std::function<bool()> step);
// Drops the feed without running it again.
void clear();
bool active();
// Runs the feed's step for the tick about to run; false when there is none
// or it just ended.
bool step();

// How far the feed has gone, for a banner on screen: the drive's name, the
// rows done of how many. Set on the game thread, read from any.
struct Progress {
	std::string name;
	std::size_t done = 0;
	std::size_t total = 0;
};
void setProgress(std::optional<Progress> progress);
std::optional<Progress> progress();

} // namespace sim::app::tickfeed
