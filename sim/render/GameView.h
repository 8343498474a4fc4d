#pragma once
#include <vector>

#include <imgui.h>

#include "../game/GameState.h"

namespace sim {
class Host;
}

namespace sim::render {

// What one frame shows of the game, copied out under the world lock so that
// drawing does not hold up the game thread.
struct GameViewSnapshot {
	struct Car {
		game::Vec3 location;  // uu
		float yaw = 0.0f;     // rotation units
		float scale = 1.0f;
		bool local = false;
	};
	std::vector<Car> cars;
	std::vector<game::Vec3> balls; // centres, uu
	bool hasLocalCar = false;
	float localForwardSpeed = 0.0f; // uu/s
	const char* place = "";
};

GameViewSnapshot takeGameViewSnapshot(Host& host);

// The arena from above (x to the right, y up), its cars with their heading and
// scale, its balls, and the local car's speed in the top-right corner.
void paintGameView(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot);

} // namespace sim::render
