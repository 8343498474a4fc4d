#include <utility>

// No virtual destructor here, by the host's design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#include "src/host/plugin/bakkesmodplugin.h"
#pragma GCC diagnostic pop

// The host declares the plug-in base as part of its interface, so every
// plug-in library defines and exports these. They only hold the two handles.
namespace BakkesMod::Plugin {

BakkesModPlugin::BakkesModPlugin() = default;

BakkesModPlugin::BakkesModPlugin(const BakkesModPlugin& other)
	: cvarManager(other.cvarManager), gameWrapper(other.gameWrapper) {}

BakkesModPlugin::BakkesModPlugin(BakkesModPlugin&& other) noexcept
	: cvarManager(std::move(other.cvarManager)), gameWrapper(std::move(other.gameWrapper)) {}

BakkesModPlugin::~BakkesModPlugin() = default;

BakkesModPlugin& BakkesModPlugin::operator=(const BakkesModPlugin& other) {
	cvarManager = other.cvarManager;
	gameWrapper = other.gameWrapper;
	return *this;
}

BakkesModPlugin& BakkesModPlugin::operator=(BakkesModPlugin&& other) noexcept {
	cvarManager = std::move(other.cvarManager);
	gameWrapper = std::move(other.gameWrapper);
	return *this;
}

void BakkesModPlugin::onLoad() {}

void BakkesModPlugin::onUnload() {}

} // namespace BakkesMod::Plugin
