#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "src/host/HostApi.h"

class HOST_API CVarWrapper {
public:
	explicit CVarWrapper(std::uintptr_t memoryAddress = 0) : memory_address(memoryAddress) {}

	std::string getCVarName() const;

	int getIntValue() const;
	float getFloatValue() const;
	bool getBoolValue() const;
	std::string getStringValue() const;

	// Changes the value (within the registered range) and runs the change
	// handlers on the calling thread.
	void setValue(std::string value);
	void setValue(int value);
	void setValue(float value);

	// Handlers receive the previous value text and the variable.
	void addOnValueChanged(std::function<void(std::string, CVarWrapper)> handler);
	// Runs the change handlers now, without changing the value.
	void notify();

	bool IsNull() const { return memory_address == 0; }
	explicit operator bool() const { return !IsNull(); }

	std::uintptr_t memory_address;
};
