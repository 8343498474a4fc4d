#pragma once
#include <cstdint>

// Heap allocations made by the physics engine through its own allocator since
// the program started, which the count of operator new does not see; the
// bench binary hands the engine an allocator that counts them.
std::uint64_t engineAllocationCount();
