#pragma once
#include <cstdint>

#include "src/host/HostApi.h"

// Every game-object handle is an address into the game; 0 is the null handle.
class HOST_API ObjectWrapper {
public:
	explicit ObjectWrapper(std::uintptr_t memoryAddress = 0) : memory_address(memoryAddress) {}
	std::uintptr_t memory_address;
};
