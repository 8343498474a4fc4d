#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "src/host/HostApi.h"
#include "src/host/wrappers/CanvasWrapper.h"
#include "src/host/wrappers/CarWrapper.h"
#include "src/host/wrappers/ServerWrapper.h"

class HOST_API GameWrapper {
public:
	explicit GameWrapper(std::uintptr_t pluginId) : plugin_id(pluginId) {}

	// The handler runs on the game thread each time the game runs the
	// function; the name it gets is the host's own text, built once.
	void HookEvent(std::string eventName, std::function<void(const std::string& eventName)> callback);
	// The callback runs on the render thread each time the canvas is drawn.
	void RegisterDrawable(std::function<void(CanvasWrapper canvas)> callback);
	// Runs the function on the game thread at the start of the next tick.
	void Execute(std::function<void(GameWrapper*)> function);

	std::filesystem::path GetDataFolder();
	CarWrapper GetLocalCar();
	bool IsInGame();
	bool IsInOnlineGame();
	ServerWrapper GetCurrentGameState();
	// Above 0 for a key name the game knows, else 0.
	int GetFNameIndexByString(std::string name);
	bool IsKeyPressed(int keyName);

	std::uintptr_t plugin_id;
};
