#pragma once
#include <cstdint>
#include <vector>

#include "src/host/HostApi.h"
#include "src/host/wrappers/BallWrapper.h"

// A snapshot of a game array of actors.
template <class T>
class HOST_API ArrayWrapper {
public:
	explicit ArrayWrapper(std::vector<std::uintptr_t> addresses = {}) : addresses_(std::move(addresses)) {}

	int Count() const;

private:
	std::vector<std::uintptr_t> addresses_;
};

extern template class ArrayWrapper<BallWrapper>;
