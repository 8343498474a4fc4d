#pragma once
#include <cstddef>
#include <cstdint>

namespace sim::game::engine {

// The physics engine's allocator. The engine allocates when two bodies come
// near each other (the pair's algorithm and its arrays) and frees when they
// part; blocks of a few kilobytes at most come from slabs that are kept, one
// size a slab, so that a block freed is the next one of its size handed out
// and a game that has run a while takes nothing more from the system heap.
// Larger blocks (the arena's mesh tree, at the start) go to the system heap.
// Installed once, by the first Engine, before the engine's first object; a
// block the engine took before that is given back to the system heap.
void useEngineHeap();

// Blocks taken from the system heap for the engine since it was installed:
// slabs and blocks too large for them.
std::uint64_t engineHeapAllocations();

// For the tests: a block of size from the engine's heap, and back.
void* engineHeapAllocate(std::size_t size);
void engineHeapFree(void* block);

} // namespace sim::game::engine
