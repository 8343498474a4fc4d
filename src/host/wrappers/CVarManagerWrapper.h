#pragma once
#include <cstdint>
#include <string>

#include "../HostApi.h"
#include "CVarWrapper.h"

class HOST_API CVarManagerWrapper {
public:
	explicit CVarManagerWrapper(std::uintptr_t pluginId) : plugin_id(pluginId) {}

	CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description = "",
		bool searchAble = true, bool hasMin = false, float min = 0, bool hasMax = false, float max = 0,
		bool saveToCfg = true);
	CVarWrapper getCvar(std::string name);
	// Runs a console command on the game thread's console.
	void executeCommand(std::string command, bool log = true);
	void log(std::string text);

	std::uintptr_t plugin_id;
};
