#pragma once
#include <string_view>

namespace sim {

// The keys the game knows by name, keyboard first, then mouse and game pad.
// A key's index is what the game's lookup of its name gives: from
// kFirstKeyIndex on, in that order; 0 for a name it does not know.
inline constexpr int kFirstKeyIndex = 1000;
inline constexpr int kMostKeys = 128;
int keyIndex(std::string_view name);
// The name of the key with that index, or empty.
std::string_view keyName(int index);

} // namespace sim
