#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Handles given to plug-ins are addresses into the simulated game: the kind
// of object in the top bits, the slot it had when the handle was made, and
// its id, which is never used again once the object is gone and so tells a
// stale handle from a live one. 0 is the null handle.
namespace sim::handles {

enum class Kind : std::uintptr_t { None = 0, Car = 1, Ball = 2, GameState = 3 };

inline std::uintptr_t make(Kind kind, std::uint32_t slot, std::uint32_t id) {
	return id == 0
		? 0
		: (static_cast<std::uintptr_t>(kind) << 56) | (static_cast<std::uintptr_t>(slot & 0xffffffu) << 32) | id;
}
inline Kind kindOf(std::uintptr_t address) {
	return static_cast<Kind>(address >> 56);
}
inline std::uint32_t slotOf(std::uintptr_t address) {
	return static_cast<std::uint32_t>((address >> 32) & 0xffffffu);
}
inline std::uint32_t idOf(std::uintptr_t address) {
	return static_cast<std::uint32_t>(address & 0xffffffffu);
}

// The object the handle names: straight from its slot when it is still
// there, else wherever it moved; nothing for a handle whose object is gone.
template <class Object>
Object* resolve(std::span<Object> objects, std::uintptr_t address) {
	const std::uint32_t id = idOf(address);
	const std::uint32_t slot = slotOf(address);
	if (slot < objects.size() && objects[slot].id == id) {
		return &objects[slot];
	}
	for (auto& object : objects) {
		if (object.id == id) {
			return &object;
		}
	}
	return nullptr;
}

} // namespace sim::handles
