/*
 * Replaces the plain and array operator new and every shown operator delete. Each new bumps a
 * relaxed atomic counter and takes its block from malloc, each delete hands the block to free, and
 * allocationCount reads the total.
 */
#include "bench/tick/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
	allocations.fetch_add(1, std::memory_order_relaxed);
	// A zero-size request asks malloc for one byte; a failed malloc throws bad_alloc.
	if (void* memory = std::malloc(size == 0 ? 1 : size)) {
		return memory;
	}
	throw std::bad_alloc();
}
} // namespace

std::uint64_t allocationCount() {
	return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
	return allocate(size);
}
void* operator new[](std::size_t size) {
	return allocate(size);
}
void operator delete(void* memory) noexcept {
	std::free(memory);
}
void operator delete[](void* memory) noexcept {
	std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
	std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
	std::free(memory);
}
