#pragma once
#include <string>

// One gear-shift key: the host's index for its name, whether it was held at
// the last tick, and the short label shown for it.
struct KeyBinding {
	int nameIndex = 0; // 0 until the key's setting has resolved it
	bool pressed = false;
	std::string label;
};
