#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "sim/game/GameState.h"
#include "sim/game/arena/ArenaFigures.h"

// The standard arena's 34 boost pads as plain logic: which pads the cars
// take at the end of a tick, the boost each gives, when each comes back.
namespace sim::game::arena {

struct BoostPad {
	float x = 0.0f; // uu, on the floor
	float y = 0.0f;
	bool big = false;

	const figures::PadKind& kind() const { return big ? figures::kBigPad : figures::kSmallPad; }
};

// A car as the pads see it at the end of a tick.
struct PadCar {
	Vec3 location; // uu, the car's origin
	float boost = 0.0f; // 0 ... 100
};

// A pad taken in a tick, and by which car.
struct PadPickup {
	std::size_t car = 0; // its index among the cars given
	std::size_t pad = 0; // its index in BoostPads::layout()
	float boost = 0.0f; // what the car gets: the pad's amount, or what fills its tank
};

class BoostPads {
public:
	static constexpr std::size_t kCount = figures::kBigPads.size() + figures::kSmallPads.size();

	// Respawn times are counted in whole ticks of the game's step.
	explicit BoostPads(int ticksPerSecond);

	// The pads, big ones first, in the order of the figures.
	static const std::array<BoostPad, kCount>& layout();

	// One tick, after the step: the pads whose time is up come back, then each
	// car in turn takes every pad that is there and that it is over (its origin
	// within the pad's radius horizontally and below its height), unless its
	// tank is full. A taken pad is away for its respawn time. The pickups stay
	// valid until the next call; the caller adds each one's boost to its car.
	std::span<const PadPickup> tick(std::span<const PadCar> cars);

	bool isThere(std::size_t pad) const { return ticksAway_[pad] == 0; }
	int ticksUntilBack(std::size_t pad) const { return ticksAway_[pad]; }
	int respawnTicks(std::size_t pad) const;
	// Every pad back, as at the start of a game.
	void reset() { ticksAway_.fill(0); }

private:
	int bigRespawnTicks_;
	int smallRespawnTicks_;
	std::array<int, kCount> ticksAway_{};
	std::array<PadPickup, kCount> pickups_{}; // a pad is taken at most once a tick
};

} // namespace sim::game::arena
