#pragma once
#include <cstdint>
#include <string>

#include "src/host/HostApi.h"
#include "src/host/wrappers/CVarWrapper.h"

class HOST_API CVarManagerWrapper {
public:
	explicit CVarManagerWrapper(std::uintptr_t pluginId) : plugin_id(pluginId) {}

	CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description = "",
		bool searchAble = true, bool hasMin = false, float min = 0, bool hasMax = false, float max = 0,
		bool saveToCfg = true);
	// By reference, so that a name built once costs no copy per lookup.
	CVarWrapper getCvar(const std::string& name);
	// Runs a console command on the game thread's console. By reference, so
	// that a command text kept by the caller costs no copy per command.
	void executeCommand(const std::string& command, bool log = true);

	std::uintptr_t plugin_id;
};
