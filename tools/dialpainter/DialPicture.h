#pragma once
#include <vector>

namespace dialpainter {

// An RGBA picture, rows top to bottom, straight (not premultiplied) alpha.
struct Picture {
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgba;
};

// The speedometer dial for a needle that pivots at mid-width and 1/1.8 of the
// height, is half the width long and sweeps the upper half turn from left
// (standstill) through up to right (the gear's top speed). The gear label is
// written two thirds of the way down, in white, so it gets a dark plate.
Picture paintDial(int width, int height);

} // namespace dialpainter
