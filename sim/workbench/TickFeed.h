#pragma once
#include <functional>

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

} // namespace sim::app::tickfeed
