#include "sim/game/arena/BoostPads.h"

#include <algorithm>
#include <cmath>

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
	for (std::size_t c = 0; c < cars.size(); ++c) {
		float boost = cars[c].boost;
		for (std::size_t p = 0; p < kCount; ++p) {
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
