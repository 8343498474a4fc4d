#include "sim/game/engine/EngineHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace sim::game::engine {

namespace {

// Slabs are aligned to their size, so that a block's slab is its address
// with the low bits cleared.
constexpr std::size_t kSlab = std::size_t{1} << 16;
// Block sizes: 16, 32, ... 4096 bytes.
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kSizes = 9;
constexpr std::size_t kLargest = kSmallest << (kSizes - 1);

struct FreeBlock {
	FreeBlock* next;
};

struct Slab {
	std::uintptr_t base;
	std::size_t size; // index into the block sizes
};

class Heap {
public:
	void* allocate(std::size_t bytes) {
		if (bytes > kLargest) {
			systemAllocations_.fetch_add(1, std::memory_order_relaxed);
			return std::malloc(bytes);
		}
		std::size_t size = 0;
		while ((kSmallest << size) < bytes) {
			++size;
		}
		const std::lock_guard<std::mutex> lock(mutex_);
		if (free_[size] == nullptr && !addSlab(size)) {
			return nullptr;
		}
		FreeBlock* block = free_[size];
		free_[size] = block->next;
		return block;
	}

	void release(void* memory) {
		if (memory == nullptr) {
			return;
		}
		const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(memory) & ~(kSlab - 1);
		{
			const std::lock_guard<std::mutex> lock(mutex_);
			const auto slab = std::lower_bound(
				slabs_.begin(), slabs_.end(), base, [](const Slab& s, std::uintptr_t b) { return s.base < b; });
			if (slab != slabs_.end() && slab->base == base) {
				auto* block = static_cast<FreeBlock*>(memory);
				block->next = free_[slab->size];
				free_[slab->size] = block;
				return;
			}
		}
		// Large, or taken before the heap was installed.
		std::free(memory);
	}

	std::uint64_t systemAllocations() const { return systemAllocations_.load(std::memory_order_relaxed); }

private:
	bool addSlab(std::size_t size) {
		// Kept for good; aligned within a block of twice its size, which every
		// system heap gives.
		void* memory = std::malloc(2 * kSlab);
		if (memory == nullptr) {
			return false;
		}
		systemAllocations_.fetch_add(1, std::memory_order_relaxed);
		const auto base = (reinterpret_cast<std::uintptr_t>(memory) + kSlab - 1) & ~(kSlab - 1);
		slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), base,
						  [](std::uintptr_t b, const Slab& s) { return b < s.base; }),
			Slab{base, size});
		const std::size_t block = kSmallest << size;
		// Handed out from the slab's start.
		for (std::size_t at = kSlab; at >= block; at -= block) {
			auto* b = reinterpret_cast<FreeBlock*>(base + at - block);
			b->next = free_[size];
			free_[size] = b;
		}
		return true;
	}

	std::mutex mutex_;
	std::array<FreeBlock*, kSizes> free_{};
	std::vector<Slab> slabs_; // by base
	std::atomic<std::uint64_t> systemAllocations_{0};
};

// Never destroyed: the engine may free a block while the program ends.
Heap& heap() {
	static Heap* const h = new Heap;
	return *h;
}

void* allocate(std::size_t bytes) {
	return heap().allocate(bytes);
}

void release(void* memory) {
	heap().release(memory);
}

} // namespace

void useEngineHeap() {
	static const bool installed = [] {
		heap();
		btAlignedAllocSetCustom(allocate, release);
		return true;
	}();
	(void)installed;
}

std::uint64_t engineHeapAllocations() {
	return heap().systemAllocations();
}

void* engineHeapAllocate(std::size_t size) {
	return heap().allocate(size);
}

void engineHeapFree(void* block) {
	heap().release(block);
}

} // namespace sim::game::engine
