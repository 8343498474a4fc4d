/*
 * Maps the game's key names to indexes by their position in one table, starting from
 * kFirstKeyIndex, and maps indexes back to names. Both directions scan or index the same array, so
 * a key's index depends on its position in that table.
 */
#include <array>
#include <string_view>

#include "sim/console/KeyNames.h"

namespace sim {

namespace {
// The key names the game knows, keyboard first, then mouse and game pad.
constexpr std::array<std::string_view, 94> kKeyNames = {
	"A",
	"B",
	"C",
	"D",
	"E",
	"F",
	"G",
	"H",
	"I",
	"J",
	"K",
	"L",
	"M",
	"N",
	"O",
	"P",
	"Q",
	"R",
	"S",
	"T",
	"U",
	"V",
	"W",
	"X",
	"Y",
	"Z",
	"Zero",
	"One",
	"Two",
	"Three",
	"Four",
	"Five",
	"Six",
	"Seven",
	"Eight",
	"Nine",
	"F1",
	"F2",
	"F3",
	"F4",
	"F5",
	"F6",
	"F7",
	"F8",
	"F9",
	"F10",
	"F11",
	"F12",
	"Escape",
	"Tab",
	"SpaceBar",
	"Enter",
	"BackSpace",
	"LeftShift",
	"RightShift",
	"LeftControl",
	"RightControl",
	"LeftAlt",
	"RightAlt",
	"Up",
	"Down",
	"Left",
	"Right",
	"Insert",
	"Delete",
	"Home",
	"End",
	"PageUp",
	"PageDown",
	"LeftMouseButton",
	"RightMouseButton",
	"MiddleMouseButton",
	"MouseScrollUp",
	"MouseScrollDown",
	"XboxTypeS_A",
	"XboxTypeS_B",
	"XboxTypeS_X",
	"XboxTypeS_Y",
	"XboxTypeS_LeftShoulder",
	"XboxTypeS_RightShoulder",
	"XboxTypeS_LeftTrigger",
	"XboxTypeS_RightTrigger",
	"XboxTypeS_Start",
	"XboxTypeS_Back",
	"XboxTypeS_LeftThumbStick",
	"XboxTypeS_RightThumbStick",
	"XboxTypeS_DPad_Up",
	"XboxTypeS_DPad_Down",
	"XboxTypeS_DPad_Left",
	"XboxTypeS_DPad_Right",
	"Tilde",
	"Hyphen",
	"Equals",
	"Comma",
};
} // namespace
// This keeps every index below kFirstKeyIndex + kMostKeys, so anything sized by kMostKeys can hold
// a flag for each key.
static_assert(kKeyNames.size() <= kMostKeys, "every key needs a held flag");

// The search is linear and case-sensitive: "C" is at position 2 and gives 1002, while "c" gives 0.
int keyIndex(std::string_view name) {
	for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
		if (kKeyNames[i] == name) {
			return kFirstKeyIndex + static_cast<int>(i); // 0 stays "no such key"
		}
	}
	return 0;
}

std::string_view keyName(int index) {
	const int at = index - kFirstKeyIndex;
	// Index 1000 gives "A". Index 0, anything below 1000, and anything past the end of the table
	// give an empty view.
	return at >= 0 && at < static_cast<int>(kKeyNames.size()) ? kKeyNames[static_cast<std::size_t>(at)] : std::string_view();
}

} // namespace sim
