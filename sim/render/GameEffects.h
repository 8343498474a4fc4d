#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/render/GameView.h"

namespace sim::render {

// What the view shows for a while after something happens in the game, found
// by comparing each frame's snapshot with the one before: a goal (the score
// went up), a car demolished (a burst where it was) and the car back (a
// ring where it comes back), each with its notice.
class GameEffects {
public:
	static constexpr float kGoalSeconds = 3.0f;
	static constexpr float kBurstSeconds = 1.2f;
	static constexpr float kRingSeconds = 1.0f;
	static constexpr float kNoticeSeconds = 3.0f;

	// One frame of `seconds`; fills the snapshot's effects with those under
	// way. The first snapshot only sets where things stand.
	void update(GameViewSnapshot& snapshot, float seconds);

private:
	struct CarSeen {
		game::Vec3 location;
		bool demolished = false;
	};
	bool seen_ = false;
	std::array<int, 2> score_{};
	std::map<std::uint32_t, CarSeen> cars_;
	std::vector<GameViewSnapshot::Effect> effects_;
};

// How a car is named in a notice: "your car" for the local one, else its
// team's colour and its id ("orange car 2").
std::string carName(const GameViewSnapshot::Car& car);

} // namespace sim::render
