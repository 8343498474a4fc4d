#include "src/Brantel.h"

#include <cstddef>
#include <filesystem>
#include <utility>

#include <imgui.h>

#include "BrantelVersion.h"
#include "src/balls/BallRemoval.h"
#include "src/carcontrol/CarControlState.h"
#include "src/carcontrol/VehicleInputTick.h"
#include "src/overlay/Speedometer.h"
#include "src/settings/GameRules.h"
#include "src/settings/RuleCommands.h"
#include "src/settings/SettingsRegistry.h"
#include "src/ui/PageState.h"
#include "src/ui/SettingsPage.h"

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
	BRANTEL_DISPLAY_NAME,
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

	// The key settings' handlers, run by registration, fill these entries.
	addBuiltInKeyBindings();
	registerSettings(*cvarManager, [this](const Setting& setting) -> SettingHandler {
		return [this, &setting](std::string, CVarWrapper changed) { onSettingChanged(setting, changed); };
	});
	hookGameEvents();
	loadSpeedometerImage();
	registerSpeedometerDrawable();
}

void Brantel::addBuiltInKeyBindings() {
	for (const Setting& setting : kSettings) {
		if (setting.followUp == FollowUp::KeyBinding) {
			keyBindings.try_emplace(setting.name, KeyBinding{0, false, setting.page.label});
		}
	}
	shiftKeys_ = ShiftKeys{&keyBindings.at("Q"), &keyBindings.at("XboxTypeS_DPad_Down"), &keyBindings.at("E"),
		&keyBindings.at("XboxTypeS_DPad_Up")};
}

// Handlers re-read the variable (the host passes the old text), and never
// compare with the previous value or check the range themselves.
void Brantel::onSettingChanged(const Setting& setting, const CVarWrapper& variable) {
	storeInMirror(setting, variable, settingsMirror);
	switch (setting.followUp) {
	case FollowUp::None:
		break;
	case FollowUp::TopSpeedRule:
		scheduleGameRules(kTopSpeedRule);
		break;
	case FollowUp::BoostRule:
		scheduleGameRules(kBoostRule);
		break;
	case FollowUp::GravityRule:
		scheduleGameRules(kGravityRule);
		break;
	case FollowUp::AngularSpeedRule:
		scheduleGameRules(kAngularSpeedRule);
		break;
	case FollowUp::Enable:
		gameWrapper->Execute([this](GameWrapper*) { runEnableFollowUp(); });
		break;
	case FollowUp::CarScale:
		gameWrapper->Execute([this](GameWrapper*) { runCarScaleFollowUp(); });
		break;
	case FollowUp::DynamicGravity:
		// Switched on, the base gravity goes out at once; switched off, the
		// fixed gravity comes back with the next tick.
		if (loadRelaxed(settingsMirror.gravityDynamicEnabled)) {
			cvarManager->executeCommand(gravityCommand(signedGravity(kDynamicGravityBase,
											loadRelaxed(settingsMirror.gravityInvertedEnabled))),
				false);
		} else {
			scheduleGameRules(kGravityRule);
		}
		break;
	case FollowUp::CruiseTarget:
		// A target of 0 switches the cruise mode off, also mid-toggle.
		if (loadRelaxed(settingsMirror.autoAcceleration) == 0) {
			storeRelaxed(carControlState.autoAccelerationState, static_cast<int>(AutoAccelerationOff));
		}
		break;
	case FollowUp::GearTable:
		// A changed gear table may no longer reach the gear the car is in.
		storeRelaxed(carControlState.currentGear, 1);
		break;
	case FollowUp::KeyBinding:
		onKeySettingChanged(variable);
		break;
	case FollowUp::BallRemoval:
		gameWrapper->Execute([this](GameWrapper*) { ballRemovalCheck(*gameWrapper, settingsMirror); });
		break;
	}
}

void Brantel::scheduleGameRules(int selector) {
	gameWrapper->Execute([this, selector](GameWrapper*) { applyGameRules(selector); });
}

void Brantel::applyGameRules(int selector) {
	if (!localCarUsable()) {
		return;
	}
	applyRules(selector, settingsMirror, *cvarManager, *gameWrapper);
}

void Brantel::runEnableFollowUp() {
	applyGameRules(kAllRulesButCarScale);
	// Both ways: switched on, the configured scale comes with the next
	// player-data event, which the respawn raises.
	if (loadRelaxed(settingsMirror.carScale) != kBuiltInCarScale && localCarUsable()) {
		gameWrapper->GetLocalCar().RespawnInPlace();
		gameWrapper->GetLocalCar().SetCarScale(kBuiltInCarScale);
	}
}

void Brantel::runCarScaleFollowUp() {
	if (loadRelaxed(settingsMirror.pluginEnabled) && localCarUsable()) {
		gameWrapper->GetLocalCar().RespawnInPlace();
	}
}

bool Brantel::localCarUsable() {
	return usableLocalCar(*gameWrapper).has_value();
}

void Brantel::onSetVehicleInput(const std::string&) {
	runVehicleInputTick(*gameWrapper, *cvarManager, settingsMirror, carControlState, keyBindings, shiftKeys_);
}

// The setting's value names the key; the entry is chosen by that value, not
// by the setting's own name.
void Brantel::onKeySettingChanged(const CVarWrapper& variable) {
	const std::string keyName = variable.getStringValue();
	const int nameIndex = gameWrapper->GetFNameIndexByString(keyName);
	// Read again, not reused: the host is to see read, look-up, read, and the entry is the one the value names now.
	std::string entryName = variable.getStringValue();
	if (onGameThread()) {
		storeKeyIndex(entryName, nameIndex);
		return;
	}
	// Another thread set the key: the tick may be walking keyBindings right
	// now, so the store waits for the game thread.
	gameWrapper->Execute([this, entryName = std::move(entryName), nameIndex](GameWrapper*) {
		storeKeyIndex(entryName, nameIndex);
	});
}

void Brantel::storeKeyIndex(const std::string& keyName, int nameIndex) {
	const auto [entry, added] = keyBindings.try_emplace(keyName, KeyBinding{nameIndex, false, ""});
	if (!added) {
		entry->second.nameIndex = nameIndex;
	}
}

// The host writes its configuration; the game thread runs it so that a write
// never overlaps a console line.
void Brantel::saveConfig() {
	gameWrapper->Execute([this](GameWrapper*) { cvarManager->executeCommand("writeconfig", false); });
}

void Brantel::hookGameEvents() {
	gameWrapper->HookEvent("Function TAGame.GFxNameplatesManager_TA.SetPlayerData",
		[this](const std::string&) { scheduleGameRules(kAllRules); });
	// Every check waits for the game thread, so it sees the settings of that moment.
	gameWrapper->HookEvent("Function TAGame.GameEvent_Soccar_TA.AddGameBall", [this](const std::string&) {
		gameWrapper->Execute([this](GameWrapper*) { ballRemovalCheck(*gameWrapper, settingsMirror); });
	});
	gameWrapper->HookEvent("Function TAGame.Car_TA.SetVehicleInput",
		[this](const std::string& eventName) { onSetVehicleInput(eventName); });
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

void Brantel::renderSpeedometer(CanvasWrapper canvas) {
	drawSpeedometer(canvas, *gameWrapper, settingsMirror, carControlState, speedometerImage.get());
}

std::string Brantel::GetSettingsName() {
	return "Brantel";
}

void Brantel::BindImGuiContext(std::uintptr_t ctx) {
	ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(ctx));
}

void Brantel::RenderSettings() {
	drawSettingsPage(*cvarManager, *gameWrapper, pageState, [this] { saveConfig(); });
}

bool Brantel::onGameThread() const {
	return gameThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}
