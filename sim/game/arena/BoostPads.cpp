#include "sim/game/arena/BoostPads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sim::game::arena {

namespace {

int ticksOf(float seconds, int ticksPerSecond) {
	return static_cast<int>(std::lround(static_cast<double>(seconds) * ticksPerSecond));
}

std::array<BoostPad, BoostPads::kCount> standardLayout() {
	std::array<BoostPad, BoostPads::kCount> pads{};
	std::size_t i = 0;
	for (const auto& p : figures::kBigPads) {
		pads[i++] = {p.x, p.y, true};
	}
	for (const auto& p : figures::kSmallPads) {
		pads[i++] = {p.x, p.y, false};
	}
	return pads;
}

bool isOver(const PadCar& car, const BoostPad& pad) {
	const figures::PadKind& kind = pad.kind();
	const float dx = car.location.x - pad.x, dy = car.location.y - pad.y;
	return dx * dx + dy * dy <= kind.radius * kind.radius && car.location.z < kind.height;
}

// The floor in square cells, each listing, in ascending order, the pads a car
// in it may be over: a car looks at one cell's few pads rather than all of
// them, in the order it would have taken them.
static_assert(BoostPads::kCount < 256, "a cell lists pads by a byte");

class PadGrid {
public:
	explicit PadGrid(const std::array<BoostPad, BoostPads::kCount>& pads) {
		for (const BoostPad& pad : pads) {
			lo_ = std::min({lo_, pad.x - pad.kind().radius, pad.y - pad.kind().radius});
			hi_ = std::max({hi_, pad.x + pad.kind().radius, pad.y + pad.kind().radius});
		}
		// A little beyond every pad's reach, so that rounding at a pad's edge
		// never leaves it out of a cell it touches.
		lo_ -= kCell;
		hi_ += kCell;
		cells_ = static_cast<int>(std::ceil((hi_ - lo_) / kCell));
		first_.assign(static_cast<std::size_t>(cells_) * cells_ + 1, 0);
		for (int cy = 0; cy < cells_; ++cy) {
			for (int cx = 0; cx < cells_; ++cx) {
				const float x0 = lo_ + static_cast<float>(cx) * kCell, y0 = lo_ + static_cast<float>(cy) * kCell;
				first_[static_cast<std::size_t>(cy * cells_ + cx)] = pads_.size();
				for (std::size_t p = 0; p < pads.size(); ++p) {
					const float reach = pads[p].kind().radius + kEdge;
					if (pads[p].x + reach >= x0 && pads[p].x - reach <= x0 + kCell && pads[p].y + reach >= y0
						&& pads[p].y - reach <= y0 + kCell) {
						pads_.push_back(static_cast<std::uint8_t>(p));
					}
				}
			}
		}
		first_.back() = pads_.size();
	}

	// The pads a car at location may be over; none outside the grid.
	std::span<const std::uint8_t> near(const Vec3& location) const {
		const float fx = (location.x - lo_) / kCell, fy = (location.y - lo_) / kCell;
		const float top = static_cast<float>(cells_);
		if (!(fx >= 0.0f && fx < top && fy >= 0.0f && fy < top)) {
			return {};
		}
		const auto cell = static_cast<std::size_t>(static_cast<int>(fy) * cells_ + static_cast<int>(fx));
		return {pads_.data() + first_[cell], first_[cell + 1] - first_[cell]};
	}

private:
	static constexpr float kCell = 512.0f; // uu
	static constexpr float kEdge = 1.0f; // uu beyond a pad's radius
	float lo_ = 0.0f, hi_ = 0.0f; // uu, the grid's square from lo_ to hi_ on both axes
	int cells_ = 0; // along each axis
	std::vector<std::size_t> first_; // a cell's first entry in pads_, and one past the last cell's
	std::vector<std::uint8_t> pads_;
};

const PadGrid& padGrid() {
	static const PadGrid grid(BoostPads::layout());
	return grid;
}

} // namespace

BoostPads::BoostPads(int ticksPerSecond)
	: bigRespawnTicks_(ticksOf(figures::kBigPad.respawnSeconds, ticksPerSecond)),
	  smallRespawnTicks_(ticksOf(figures::kSmallPad.respawnSeconds, ticksPerSecond)) {}

const std::array<BoostPad, BoostPads::kCount>& BoostPads::layout() {
	static const std::array<BoostPad, kCount> pads = standardLayout();
	return pads;
}

int BoostPads::respawnTicks(std::size_t pad) const {
	return layout()[pad].big ? bigRespawnTicks_ : smallRespawnTicks_;
}

std::span<const PadPickup> BoostPads::tick(std::span<const PadCar> cars) {
	for (int& away : ticksAway_) {
		away = std::max(0, away - 1);
	}
	std::size_t taken = 0;
	const PadGrid& grid = padGrid();
	for (std::size_t c = 0; c < cars.size(); ++c) {
		float boost = cars[c].boost;
		for (const std::uint8_t p : grid.near(cars[c].location)) {
			const BoostPad& pad = layout()[p];
			if (ticksAway_[p] != 0 || boost >= figures::kFullTank || !isOver(cars[c], pad)) {
				continue;
			}
			const float given = std::min(pad.kind().amount, figures::kFullTank - boost);
			boost += given;
			ticksAway_[p] = respawnTicks(p);
			pickups_[taken++] = {c, p, given};
		}
	}
	return {pickups_.data(), taken};
}

} // namespace sim::game::arena
