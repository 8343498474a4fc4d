#pragma once
#include <cstdint>

// Handles given to plug-ins are addresses into the simulated game: the kind of
// object in the high bits, its id below. 0 is the null handle.
namespace sim::handles {

enum class Kind : std::uintptr_t { None = 0, Car = 1, Ball = 2, GameState = 3 };

inline std::uintptr_t make(Kind kind, std::uint32_t id) {
	return id == 0 ? 0 : (static_cast<std::uintptr_t>(kind) << 40) | id;
}
inline Kind kindOf(std::uintptr_t address) { return static_cast<Kind>(address >> 40); }
inline std::uint32_t idOf(std::uintptr_t address) { return static_cast<std::uint32_t>(address & 0xffffffffu); }

} // namespace sim::handles
