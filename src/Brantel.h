#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "src/carcontrol/KeyBinding.h"

struct Setting;

// The host's plug-in base has virtual functions but, by the host's design, no
// virtual destructor: the object is always freed through the settings
// window's virtual destructor (see getPlugin).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#include "src/host/pluginsdk.h"

// The host's settings-window interface, as a base of its own so that the
// plug-in object starts with the plug-in base. Carries no data.
class SettingsWindowBase : public BakkesMod::Plugin::PluginSettingsWindow {};

// The plug-in object. The host creates it through getPlugin, fills
// cvarManager and gameWrapper, then calls onLoad; from then on everything
// happens in host callbacks, which hold a plain reference to this object.
// It wires the parts together: each part takes the host handles and the
// process-wide state it needs from here.
class Brantel : public BakkesMod::Plugin::BakkesModPlugin, public SettingsWindowBase {
public:
	Brantel() = default;
	Brantel(const Brantel&) = delete;
	Brantel& operator=(const Brantel&) = delete;
	// Members are released in reverse declaration order: the image, the key
	// bindings, then the base's gameWrapper and cvarManager.
	~Brantel() override = default;

	// Settings window (src/ui).
	void RenderSettings() override;
	std::string GetSettingsName() override;
	void BindImGuiContext(std::uintptr_t ctx) override;

	// Speedometer drawable (src/overlay), registered by onLoad.
	void renderSpeedometer(CanvasWrapper canvas);

	// Applies top speed, boost strength, gravity, car scale and angular speed
	// as the selector says (-1 all, 0 all but car scale, 1..4 one each).
	// Game thread only.
	void applyGameRules(int selector);

	// The local car exists, the player is in a game, and it is not online.
	bool localCarUsable();

	// The vehicle-input tick: the six car-control steps on the local car.
	void onSetVehicleInput(const std::string& eventName);

	// Runs on the game thread, now when called there, else with the next tick.
	// Key bindings are only ever touched on the game thread, because the tick
	// walks them there without a lock.
	void onKeySettingChanged(const CVarWrapper& variable);

	KeyBindings keyBindings;
	std::shared_ptr<ImageWrapper> speedometerImage;

private:
	void onLoad() override;
	// Asks the host to write its configuration, on the game thread.
	void saveConfig();

	void addBuiltInKeyBindings();
	void onSettingChanged(const Setting& setting, const CVarWrapper& variable);
	void scheduleGameRules(int selector);
	void runEnableFollowUp();
	void runCarScaleFollowUp();
	void hookGameEvents();
	void loadSpeedometerImage();
	void registerSpeedometerDrawable();
	void storeKeyIndex(const std::string& keyName, int nameIndex);
	bool onGameThread() const;

	// The four built-in shift keys among keyBindings, found by onLoad.
	ShiftKeys shiftKeys_;
	// The thread onLoad ran on: the host's game thread.
	std::atomic<std::thread::id> gameThread_{};
};
#pragma GCC diagnostic pop
