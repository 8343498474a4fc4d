/*
 * Maps game ticks onto a recorded drive's rows, held at the first and last row. trail gathers
 * positions from that mapping. ShownGhost guards the current ghost with a mutex and hands out
 * shared pointers, so a reader keeps its ghost even if show or hide replaces it meanwhile.
 */
#include "sim/workbench/Ghost.h"

#include <algorithm>
#include <utility>

namespace sim::workbench {

Ghost::Ghost(std::vector<DriveRow> rows, long startTick) : rows_(std::move(rows)), startTick_(startTick) {}

std::size_t Ghost::rowAt(long tick) const {
	if (tick <= startTick_) {
		return 0;
	}
	const auto since = static_cast<std::size_t>(tick - startTick_);
	// With start tick 100, tick 105 gives row 5; a 10-row drive gives row 9 from tick 109 on.
	return std::min(since, rows_.size() - 1);
}

std::vector<game::Vec3> Ghost::trail(long tick) const {
	const std::size_t last = rowAt(tick);
	// 3 seconds at 120 rows a second: up to 360 rows back, every fourth one, then the shown row.
	constexpr std::size_t kRows = static_cast<std::size_t>(kTrailSeconds) * 120;
	const std::size_t first = last > kRows ? last - kRows : 0;
	std::vector<game::Vec3> points;
	for (std::size_t i = first; i < last; i += kRowsPerTrailPoint) {
		points.push_back(rows_[i].location);
	}
	points.push_back(rows_[last].location);
	return points;
}

void ShownGhost::show(std::shared_ptr<const Ghost> ghost) {
	std::lock_guard lock(mutex_);
	ghost_ = std::move(ghost);
}

bool ShownGhost::hide() {
	std::lock_guard lock(mutex_);
	const bool was = ghost_ != nullptr;
	ghost_.reset();
	return was;
}

std::shared_ptr<const Ghost> ShownGhost::get() const {
	std::lock_guard lock(mutex_);
	return ghost_;
}

} // namespace sim::workbench
