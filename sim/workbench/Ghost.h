#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/game/GameState.h"
#include "sim/workbench/DriveFile.h"

namespace sim::workbench {

// The ghost of a recorded drive: the drive's car shown where it was, tick
// for tick, from the game tick the ghost started on. It never touches the
// game; it is only drawn.
class Ghost {
public:
	// rows: a drive as readDrive gives it, never empty.
	Ghost(std::vector<DriveRow> rows, long startTick);

	// The row shown at the game's tick: the first at the start tick, row N
	// N ticks later, the last one from the drive's end on (the ghost waits
	// where the drive finished).
	std::size_t rowAt(long tick) const;
	const DriveRow& at(long tick) const { return rows_[rowAt(tick)]; }
	bool finished(long tick) const { return rowAt(tick) + 1 == rows_.size(); }
	// Where the ghost went over the last seconds up to the tick, oldest first:
	// a point every few rows, as the cars' trails take them, and the row shown.
	std::vector<game::Vec3> trail(long tick) const;

	std::size_t rows() const { return rows_.size(); }
	long startTick() const { return startTick_; }

	static constexpr int kTrailSeconds = 3;
	static constexpr int kRowsPerTrailPoint = 4;

private:
	std::vector<DriveRow> rows_;
	long startTick_;
};

// The ghost a run shows, if any: set by sim_ghost on the game thread, read
// by the view on the render thread. brantel-sim makes one for its run and
// hands it to the script commands and to the frames.
class ShownGhost {
public:
	void show(std::shared_ptr<const Ghost> ghost);
	// Whether one was shown.
	bool hide();
	std::shared_ptr<const Ghost> get() const;

private:
	mutable std::mutex mutex_;
	std::shared_ptr<const Ghost> ghost_;
};

} // namespace sim::workbench
