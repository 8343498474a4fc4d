#include "Brantel.h"

#include <cstddef>
#include <filesystem>
#include <utility>

#include "BrantelVersion.h"
#include "balls/BallRemoval.h"
#include "settings/GameRules.h"
#include "settings/SettingsRegistry.h"

#define BRANTEL_EXPORT __attribute__((visibility("default")))

namespace {

using BakkesMod::Plugin::BakkesModPlugin;
using BakkesMod::Plugin::PluginInfo;

// The single plug-in object, owned here until deleteMe. The host may hold
// copies of this handle; the object lives until the last one lets go.
std::shared_ptr<BakkesModPlugin> pluginHandle;

} // namespace

extern "C" {

BRANTEL_EXPORT std::shared_ptr<BakkesModPlugin>* getPlugin() {
	if (!pluginHandle) {
		// Freed through the settings window's virtual destructor: it is the
		// one that knows the whole object.
		pluginHandle = std::shared_ptr<BakkesModPlugin>(new Brantel(), [](BakkesModPlugin* plugin) {
			BakkesMod::Plugin::PluginSettingsWindow* window = static_cast<Brantel*>(plugin);
			delete window;
		});
	}
	return &pluginHandle;
}

BRANTEL_EXPORT void deleteMe() {
	if (!pluginHandle) {
		return;
	}
	// Empty the handle before the object can go, so that nothing reached
	// from the destructor finds a half-destroyed object through it.
	std::shared_ptr<BakkesModPlugin> released = std::move(pluginHandle);
	released.reset();
}

// The record the host reads by name before it calls anything.
BRANTEL_EXPORT PluginInfo exports = {
	95,
	__FILE__,
	"Brantel",
	"Brantel: Modify the config of the car",
	BRANTEL_VERSION,
	1,
	&getPlugin,
	&deleteMe,
};

} // extern "C"

// The host reads the record by offset, so its shape is part of the contract.
static_assert(sizeof(PluginInfo) == 64);
static_assert(offsetof(PluginInfo, apiVersion) == 0);
static_assert(offsetof(PluginInfo, sourceFileName) == 8);
static_assert(offsetof(PluginInfo, className) == 16);
static_assert(offsetof(PluginInfo, displayName) == 24);
static_assert(offsetof(PluginInfo, versionString) == 32);
static_assert(offsetof(PluginInfo, pluginType) == 40);
static_assert(offsetof(PluginInfo, factory) == 48);
static_assert(offsetof(PluginInfo, deleter) == 56);

void Brantel::onLoad() {
	gameThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);

	registerPlainSettings(*this);
	registerGearSettings(*this);
	addBuiltInKeyBindings();
	registerKeySettings(*this);
	registerBallSetting(*this);
	hookGameEvents();
	loadSpeedometerImage();
	registerSpeedometerDrawable();
}

void Brantel::addBuiltInKeyBindings() {
	shiftDownKey = &keyBindings.try_emplace("Q", KeyBinding{0, false, "Q"}).first->second;
	shiftUpKey = &keyBindings.try_emplace("E", KeyBinding{0, false, "E"}).first->second;
	shiftDownPadKey =
		&keyBindings.try_emplace("XboxTypeS_DPad_Down", KeyBinding{0, false, "DPad_Down"}).first->second;
	shiftUpPadKey = &keyBindings.try_emplace("XboxTypeS_DPad_Up", KeyBinding{0, false, "DPad_Up"}).first->second;
}

void Brantel::hookGameEvents() {
	gameWrapper->HookEvent("Function TAGame.GFxNameplatesManager_TA.SetPlayerData",
		[this](std::string) { onPlayerData(*this); });
	gameWrapper->HookEvent("Function TAGame.GameEvent_Soccar_TA.AddGameBall",
		[this](std::string) { onBallAdded(*this); });
	gameWrapper->HookEvent("Function TAGame.Car_TA.SetVehicleInput",
		[this](std::string eventName) { onSetVehicleInput(std::move(eventName)); });
}

void Brantel::loadSpeedometerImage() {
	const std::filesystem::path path = gameWrapper->GetDataFolder() / "Brantel" / "speedometer.png";
	speedometerImage = std::make_shared<ImageWrapper>(path.string(), false, false);
	// A missing picture only means the dial is not drawn.
	speedometerImage->LoadForCanvas();
}

void Brantel::registerSpeedometerDrawable() {
	gameWrapper->RegisterDrawable([this](CanvasWrapper canvas) { renderSpeedometer(canvas); });
}

bool Brantel::onGameThread() const {
	return gameThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}
