#pragma once
#include <cstdint>
#include <string>

namespace BakkesMod::Plugin {

// A plug-in page in the host's settings UI. The host calls RenderSettings on
// its render thread once per frame while the page is shown.
class PluginSettingsWindow {
public:
	virtual ~PluginSettingsWindow() = default;
	virtual void RenderSettings() = 0;
	virtual std::string GetSettingsName() = 0;
	// The handle is the host's Dear ImGui context.
	virtual void BindImGuiContext(std::uintptr_t ctx) = 0;
};

} // namespace BakkesMod::Plugin
