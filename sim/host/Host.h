#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim/console/Console.h"
#include "sim/console/ConsoleAround.h"
#include "sim/console/ConsoleVariables.h"
#include "sim/console/KeyNames.h"
#include "sim/host/Canvas.h"
#include "sim/plugins/Plugins.h"
#include "sim/trace/Trace.h"
#include "sim/world/World.h"
#include "src/host/wrappers/CanvasWrapper.h"

namespace sim {

class Binds;
class FrameParticipant;
class PresetMemory;

// The simulated host: console, variables, plug-ins, the game, the canvas.
// One per process, the one object the plug-in's host calls reach; its work
// lives in its units (Console, Plugins, World). Work marked "game thread"
// must be called from the thread that ticks; "render thread" from the thread
// that draws frames. In a program without threads of its own (a unit test)
// the caller is both.
class Host {
public:
	// The one host of the process. Defined in the host library: an inline
	// function's static would exist once per module on Windows, one host for
	// the program and another for the library.
	static Host& get();

	// Unloads every plug-in and starts over with an empty console and game;
	// variables registered by plug-ins are forgotten too.
	void reset(std::filesystem::path root);
	const std::filesystem::path& root() const { return root_; }
	std::filesystem::path dataFolder() const { return root_ / "data"; }
	std::filesystem::path configFile() const { return console_.configFile(); }

	// Loads the plug-ins of cfg/plugins.cfg, then runs cfg/config.cfg. Game thread.
	void startup();

	// ---- console (game thread) ----
	bool console(std::string_view line) { return console_.run(line); }
	bool execFile(const std::filesystem::path& file) { return console_.execFile(file); }
	bool writeConfig() { return console_.writeConfig(); }
	std::vector<ConsoleMessage> takeConsoleOutput() { return console_.takeOutput(); }
	std::vector<ConsoleMessage> consoleHistory() const { return console_.history(); }
	void print(std::string text, bool error = false) { console_.print(std::move(text), error); }
	// Called when the console prints, with the message (brantel-sim echoes it).
	void setConsoleEcho(std::function<void(const ConsoleMessage&)> echo) { console_.setEcho(std::move(echo)); }
	ConsoleVariables& variables() { return console_.variables(); }
	using Command = Console::Command;
	void addCommand(std::string name, Command run) { console_.addCommand(std::move(name), std::move(run)); }
	using ErrorCopy = Console::ErrorCopy;
	// The key binds, run when a key goes down.
	Binds& binds() { return *binds_; }
	// The preset loaded last, for the settings UI.
	PresetMemory& presetMemory() { return *presetMemory_; }

	// ---- plug-ins (game thread) ----
	bool loadPlugin(const std::string& name) { return plugins_.load(name); }
	bool unloadPlugin(const std::string& name) { return plugins_.unload(name); }
	std::vector<std::string> loadedPlugins() const { return plugins_.loadedNames(); }
	bool ownedByLoadedPlugin(const ConsoleVariable& variable) const { return plugins_.ownedByLoaded(variable.owner); }
	using SettingsPage = Plugins::SettingsPage;
	std::vector<SettingsPage> settingsPages() const { return plugins_.settingsPages(); }

	// ---- the game (game thread) ----
	void tick(int count = 1);
	void raiseEvent(const std::string& name) { world_.raiseEvent(name); }
	void queueEvent(std::string name) { world_.queueEvent(std::move(name)); }
	void setPlace(Place place) { world_.setPlace(place); }
	Place place() const { return world_.place(); }
	bool hasGameState() const { return world_.hasGameState(); }
	std::uint32_t spawnLocalCar(game::Vec3 location, float pitch = 0, float yaw = 0, float roll = 0) {
		return world_.spawnLocalCar(location, pitch, yaw, roll);
	}
	void despawnLocalCar() { world_.despawnLocalCar(); }
	std::uint32_t localCarId() const { return world_.localCarId(); }
	std::uint32_t localCarSlot() const { return world_.localCarSlot(); }
	void spawnBall() { world_.spawnBall(); }
	void clearBalls() { world_.clearBalls(); }
	long tickCount() const { return world_.tickCount(); }
	std::uint32_t addCar(game::Vec3 location, float pitch = 0, float yaw = 0, float roll = 0, int team = 1) {
		return world_.addCar(location, pitch, yaw, roll, team);
	}
	bool removeCar(std::uint32_t id) { return world_.removeCar(id); }
	void setPhysicsEnabled(bool on) { world_.setPhysicsEnabled(on); }
	game::Rules rules() { return world_.rules(); }
	// ---- tracks and laps (game thread, but lapState from any) ----
	void driveOnTrack(std::string name, game::Track track) { world_.driveOnTrack(std::move(name), std::move(track)); }
	void driveOnStandardArena() { world_.driveOnStandardArena(); }
	bool onTrack() { return world_.onTrack(); }
	bool startAutopilot(game::Autopilot::Settings settings) { return world_.startAutopilot(settings); }
	bool stopAutopilot() { return world_.stopAutopilot(); }
	// The local car's laps, a copy: for the HUD and the telemetry.
	game::LapState lapState() { return world_.lapState(); }
	// The world under its lock; see World for what each gives.
	template <class F>
	decltype(auto) withWorld(F&& f) {
		return world_.withWorld(std::forward<F>(f));
	}
	template <class F>
	decltype(auto) changeWorld(F&& f) {
		return world_.changeWorld(std::forward<F>(f));
	}
	template <class F>
	bool withLocalCar(F&& f) {
		return world_.withLocalCar(std::forward<F>(f));
	}
	template <class F>
	bool withBall(F&& f) {
		return world_.withBall(std::forward<F>(f));
	}
	using WorldAccess = World::Access;
	template <class F>
	decltype(auto) withWorldFor(WorldAccess access, F&& f) {
		return world_.withWorldFor(access, std::forward<F>(f));
	}
	// The local car, or nullptr; with the world held (in withWorld, or in a tick).
	game::CarState* localCar() { return world_.localCar(); }
	// Held by the game thread around the plug-in code it runs there.
	class WorldHold {
	public:
		explicit WorldHold(Host& host) : hold_(host.world_) {}

	private:
		World::Hold hold_;
	};
	static bool worldHeldHere() { return World::heldHere(); }

	// ---- keys ----
	void setKey(const std::string& name, bool held);
	bool isKeyHeld(int nameIndex) const;
	static int keyIndex(std::string_view name) { return sim::keyIndex(name); }
	// The names of the held keys in the game's table order, joined by '+'.
	void heldKeyNames(std::string& out) const;

	// ---- frames (render thread) ----
	// Runs every plug-in drawable into a fresh canvas and returns what it drew.
	CanvasFrame runDrawables(Vector2 canvasSize);
	// The host's Dear ImGui context, bound into each plug-in page at load.
	void setImGuiContext(void* context) { imguiContext_ = context; }
	void* imguiContext() const { return imguiContext_; }
	void addFrameParticipant(FrameParticipant* participant);
	void removeFrameParticipant(FrameParticipant* participant);
	std::vector<FrameParticipant*> frameParticipants() const;
	long frameCount() const { return frameCount_.load(std::memory_order_relaxed); }
	// Ends a rendered frame: counts it and marks it in the trace.
	void countFrame();

	// ---- robustness ----
	// Values refused by the game's setters: not finite, or beyond what the
	// game holds.
	int refusedValueCount() const { return refusedValues_.load(); }
	void countRefusedValue(const char* what);
	void countRefusedValue(const char* what, const std::string& reason);

	// Internals for the SDK implementation.
	using EventHandler = World::EventHandler;
	using Hook = World::Hook;
	using PendingTask = World::PendingTask;
	struct Drawable {
		std::uintptr_t plugin;
		std::function<void(CanvasWrapper)> draw;
	};
	void addHook(Hook hook) { world_.addHook(std::move(hook)); }
	void removeHooks(std::uintptr_t plugin, const std::string& event) { world_.removeHooks(plugin, event); }
	void addDrawable(Drawable drawable);
	void execute(PendingTask task) { world_.execute(std::move(task)); }
	bool onGameThread() const { return world_.onGameThread(); }
	void setGameThread() { world_.setGameThread(); }
	// Drops everything the plug-in left with the host: hooks, closures,
	// drawables, variable handlers.
	void forgetPlugin(std::uintptr_t plugin);
	Host();
	~Host();

private:
	// What the plug-ins' loads and unloads ask of the host.
	class PluginSite final : public Plugins::Site {
	public:
		explicit PluginSite(Host& host) : host_(host) {}
		std::filesystem::path pluginFolder() const override { return host_.root_ / "plugins"; }
		void print(std::string text, bool error) override { host_.console_.print(std::move(text), error); }
		void run(const std::string& line) override { host_.console_.run(line); }
		void runFile(const std::filesystem::path& file) override { host_.console_.execFile(file); }
		void applySavedValues(std::uintptr_t plugin) override { host_.console_.runSavedValuesOf(plugin); }
		void forget(std::uintptr_t plugin) override { host_.forgetPlugin(plugin); }
		void* imguiContext() const override { return host_.imguiContext_; }

	private:
		Host& host_;
	};

	std::filesystem::path root_;
	Console console_{root_};
	World world_;
	PluginSite pluginSite_{*this};
	Plugins plugins_{pluginSite_};

	mutable std::mutex framesMutex_;
	std::vector<Drawable> drawables_;
	std::vector<FrameParticipant*> participants_;

	std::atomic<long> frameCount_{0};

	// One flag per key of the game's table, read by every tick.
	static constexpr int kKeyCount = kMostKeys;
	std::array<std::atomic<bool>, kKeyCount> heldKeys_{};
	void* imguiContext_ = nullptr;
	std::atomic<int> refusedValues_{0};
	// What binds and presets reach of the host: its console, its game
	// thread, and which plug-in owns a setting.
	ConsoleAround around_;
	std::unique_ptr<Binds> binds_;
	std::unique_ptr<PresetMemory> presetMemory_;
};

} // namespace sim
