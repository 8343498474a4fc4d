#pragma once
#include <map>
#include <string>

// One gear-shift key: the host's index for its name, whether it was held at
// the last tick, and the short label shown for it.
struct KeyBinding {
	int nameIndex = 0; // 0 until the key's setting has resolved it
	bool pressed = false;
	std::string label;
};

// By key name, ordered byte-wise.
using KeyBindings = std::map<std::string, KeyBinding>;

// The four built-in entries that shift gears; entries of a map never move,
// so these stay valid as long as the map.
struct ShiftKeys {
	const KeyBinding* down = nullptr;
	const KeyBinding* downPad = nullptr;
	const KeyBinding* up = nullptr;
	const KeyBinding* upPad = nullptr;
};
