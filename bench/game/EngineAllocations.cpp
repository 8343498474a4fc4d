/*
 * Counts the blocks the physics engine takes through its aligned-allocator hook: installed during
 * static initialisation, the hook bumps a relaxed atomic counter and passes each request to
 * malloc, and engineAllocationCount reads the total.
 */
#include "bench/game/EngineAllocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
	allocations.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(size);
}

void release(void* memory) {
	std::free(memory);
}

// Before main: the engine's first allocation already goes through it.
const bool installed = [] {
	btAlignedAllocSetCustom(allocate, release);
	return true;
}();
} // namespace

std::uint64_t engineAllocationCount() {
	(void)installed;
	return allocations.load(std::memory_order_relaxed);
}
