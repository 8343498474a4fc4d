#pragma once
#include <vector>

#include "sim/game/track/TrackFile.h"

namespace trackmaker {

// An RGBA picture, rows top to bottom.
struct Picture {
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgba;
};

// The track seen from above as the game's view shows it (x to the right, y
// down), its longer side longSide pixels: the surface shaded and coloured by
// height (dark low, light high), steep faces (rails, walls) outlined, the
// racing line in red, the gates in yellow (gate_0 in white) and the spawn in
// blue with the way it faces.
Picture pictureOf(const sim::game::Track& track, int longSide);

} // namespace trackmaker
