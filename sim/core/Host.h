#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <array>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../game/Arena.h"
#include "Canvas.h"
#include "../../src/host/wrappers/CanvasWrapper.h"
#include "ConsoleVariables.h"
#include "Trace.h"

namespace BakkesMod::Plugin {
class PluginSettingsWindow;
}

namespace sim {

class Binds;
class FrameParticipant;
class PluginLoader;

enum class Place { Menu, Freeplay, Online };

struct ConsoleMessage {
	std::string text;
	bool error = false;
};

// Event names the game raises.
inline constexpr const char* kEventSetVehicleInput = "Function TAGame.Car_TA.SetVehicleInput";
inline constexpr const char* kEventAddGameBall = "Function TAGame.GameEvent_Soccar_TA.AddGameBall";
inline constexpr const char* kEventSetPlayerData = "Function TAGame.GFxNameplatesManager_TA.SetPlayerData";

// The simulated host: console, variables, plug-ins, the game, the canvas.
// One per process. Work marked "game thread" must be called from the thread
// that ticks; "render thread" from the thread that draws frames. In a program
// without threads of its own (a unit test) the caller is both.
// Held while plug-in code may run; plug-in load and unload wait for every
// holder to leave. Nested holds on one thread count as one.
class PluginCodeGuard {
public:
	PluginCodeGuard();
	~PluginCodeGuard();
	PluginCodeGuard(const PluginCodeGuard&) = delete;
	PluginCodeGuard& operator=(const PluginCodeGuard&) = delete;
	static bool held();
};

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
	std::filesystem::path configFile() const { return root_ / "cfg" / "config.cfg"; }

	// Loads the plug-ins of cfg/plugins.cfg, then runs cfg/config.cfg. Game thread.
	void startup();

	// ---- console (game thread) ----
	// Runs one console line (several commands separated by ';'). Returns false
	// when any command was refused; the reason went to the console output.
	bool console(std::string_view line);
	// Runs a file of console lines; a bad line is reported with FILE:LINE and
	// skipped, the rest goes on. Only regular files of a sane size are run;
	// a file already being run (a loop of exec lines) is refused.
	bool execFile(const std::filesystem::path& file);
	bool writeConfig();
	std::vector<ConsoleMessage> takeConsoleOutput();
	std::vector<ConsoleMessage> consoleHistory() const;
	void print(std::string text, bool error = false);
	// Called when the console prints, with the message (brantel-sim echoes it).
	std::function<void(const ConsoleMessage&)> onConsoleOutput;

	ConsoleVariables& variables() { return variables_; }

	// A console command of the host's own, beside exec and writeconfig. It
	// gets every word, its name first, and returns false when it refused
	// (the reason printed). Game thread, like every console line.
	using Command = std::function<bool(const std::vector<std::string>& words)>;
	void addCommand(std::string name, Command run);
	// The key binds, run when a key goes down.
	Binds& binds() { return *binds_; }

	// While one lives, the errors printed on its thread are also kept in it,
	// for a caller that shows them somewhere else than the console.
	class ErrorCopy {
	public:
		ErrorCopy();
		~ErrorCopy();
		ErrorCopy(const ErrorCopy&) = delete;
		ErrorCopy& operator=(const ErrorCopy&) = delete;
		std::vector<std::string> errors;

	private:
		ErrorCopy* outer_;
	};

	// ---- plug-ins (game thread) ----
	bool loadPlugin(const std::string& name);
	bool unloadPlugin(const std::string& name);
	std::vector<std::string> loadedPlugins() const;
	// Whether the variable was registered by a plug-in that is loaded now.
	bool ownedByLoadedPlugin(const ConsoleVariable& variable) const;
	// Plug-in code runs under a shared hold of this lock; load and unload take
	// it exclusively, so no plug-in code runs on another thread meanwhile.
	std::shared_mutex& pluginCodeLock() { return pluginCodeLock_; }

	// ---- the game (game thread) ----
	// Runs pending Execute closures, then per car: the input event, then its
	// physics; then the balls.
	void tick(int count = 1);
	void raiseEvent(const std::string& name);
	// Raised at the start of the next tick, as the game tells of what happened.
	void queueEvent(std::string name);
	void setPlace(Place place);
	Place place() const { return place_.load(std::memory_order_relaxed); }
	bool hasGameState() const { return place() != Place::Menu; }
	std::uint32_t spawnLocalCar(game::Vec3 location, float pitch = 0, float yaw = 0, float roll = 0);
	void despawnLocalCar();
	std::uint32_t localCarId() const { return localCarId_.load(std::memory_order_relaxed); }
	// Where the local car was in arena().cars() when it spawned: its handles
	// go there first.
	std::uint32_t localCarSlot() const { return localCarSlot_.load(std::memory_order_relaxed); }
	void spawnBall();
	void clearBalls();
	long tickCount() const { return tickCount_.load(std::memory_order_relaxed); }
	// The game world. Only the game thread changes it, under worldMutex();
	// other threads read it under worldMutex(); the game thread reads freely.
	game::Arena& arena() { return arena_; }
	std::recursive_mutex& worldMutex() { return worldMutex_; }
	// Held by the game thread around the plug-in code it runs there (events,
	// Execute closures, the input event), so that the plug-in's changes of
	// the world take no lock of their own and other threads, which read
	// under worldMutex(), always see the world between two such runs.
	class WorldHold {
	public:
		explicit WorldHold(Host& host);
		~WorldHold();
		WorldHold(const WorldHold&) = delete;
		WorldHold& operator=(const WorldHold&) = delete;

	private:
		Host& host_;
	};
	// This thread holds the world through a WorldHold.
	static bool worldHeldHere();

	// ---- keys ----
	void setKey(const std::string& name, bool held);
	bool isKeyHeld(int nameIndex) const;
	static int keyIndex(std::string_view name);
	// The names of the held keys in the game's table order, joined by '+'.
	void heldKeyNames(std::string& out) const;

	// ---- frames (render thread) ----
	// Runs every plug-in drawable into a fresh canvas and returns what it drew.
	CanvasFrame runDrawables(Vector2 canvasSize);
	// The host's Dear ImGui context, bound into each plug-in page at load.
	void setImGuiContext(void* context) { imguiContext_ = context; }
	void* imguiContext() const { return imguiContext_; }
	struct SettingsPage {
		std::string pluginName;
		std::string title;
		BakkesMod::Plugin::PluginSettingsWindow* window;
	};
	std::vector<SettingsPage> settingsPages() const;
	void addFrameParticipant(FrameParticipant* participant);
	void removeFrameParticipant(FrameParticipant* participant);
	std::vector<FrameParticipant*> frameParticipants() const;
	long frameCount() const { return frameCount_.load(std::memory_order_relaxed); }
	// Ends a rendered frame: counts it and marks it in the trace.
	void countFrame();

	// ---- robustness ----
	// Non-finite values refused by the game's setters.
	int refusedValueCount() const { return refusedValues_.load(); }
	void countRefusedValue(const char* what);

	// Internals for the SDK implementation.
	using EventHandler = std::function<void(const std::string&)>;
	struct Hook {
		std::uintptr_t plugin;
		std::string event;
		EventHandler handler;
	};
	struct Drawable {
		std::uintptr_t plugin;
		std::function<void(CanvasWrapper)> draw;
	};
	struct PendingTask {
		std::uintptr_t plugin;
		std::function<void()> run;
	};
	void addHook(Hook hook);
	void removeHooks(std::uintptr_t plugin, const std::string& event);
	void addDrawable(Drawable drawable);
	void execute(PendingTask task);
	bool onGameThread() const;
	void setGameThread();
	void forgetPlugin(std::uintptr_t plugin);
	game::CarState* localCar();   // with worldMutex held
	Host();
	~Host();

private:
	bool runLine(std::string_view line);
	bool runCommand(const std::vector<std::string>& words);
	// The one routine that runs the lines of a file: exec, plugins.cfg,
	// config.cfg. With onlyCommands, only the lines of one command it
	// accepts run.
	bool runFile(const std::filesystem::path& file, const std::function<bool(const std::vector<std::string>&)>& onlyCommands);
	// An error that already names its FILE:LINE.
	void printLocated(std::string text);
	bool runPluginCommand(const std::vector<std::string>& words);
	void runPendingTasks();
	void runDeferredLines();
	void applySavedValues(std::uintptr_t plugin);
	void addGameVariables();
	void raiseVehicleInput();

	std::filesystem::path root_;
	ConsoleVariables variables_;
	mutable std::mutex consoleMutex_;
	std::vector<ConsoleMessage> consoleOutput_;
	std::vector<ConsoleMessage> consoleHistory_;
	std::unique_ptr<PluginLoader> plugins_;
	std::shared_mutex pluginCodeLock_;

	mutable std::mutex hooksMutex_;
	std::vector<Hook> hooks_;
	std::vector<Drawable> drawables_;
	std::mutex tasksMutex_;
	std::vector<PendingTask> tasks_;
	std::vector<FrameParticipant*> participants_;
	// The pages of plug-ins that are fully set up: what other threads see.
	mutable std::mutex pagesMutex_;
	std::vector<SettingsPage> pages_;
	// The files being run, one inside the other (device and inode).
	std::vector<std::pair<std::uint64_t, std::uint64_t>> runningFiles_;

	std::recursive_mutex worldMutex_;
	game::Arena arena_;
	std::atomic<Place> place_{Place::Menu};
	std::atomic<std::uint32_t> localCarId_{0};
	std::atomic<std::uint32_t> localCarSlot_{0};
	std::atomic<long> tickCount_{0};
	std::vector<std::uint32_t> tickCars_; // the cars of the running tick, kept to spare an allocation a tick
	std::atomic<long> frameCount_{0};
	std::vector<std::string> queuedEvents_;
	std::vector<std::string> deferredLines_; // plug-in load and unload asked for from plug-in code

	// One flag per key of the game's table, read by every tick.
	static constexpr int kFirstKeyIndex = 1000;
	static constexpr int kKeyCount = 128;
	std::array<std::atomic<bool>, kKeyCount> heldKeys_{};
	void* imguiContext_ = nullptr;
	std::atomic<int> refusedValues_{0};
	std::atomic<bool> gameThreadSet_{false};
	// The handlers of the per-tick input event, rebuilt when hooks change, so
	// that a tick takes them without copying each one.
	std::shared_ptr<const std::vector<EventHandler>> vehicleInputHandlers_;
	// Every hook, replaced whole when hooks change, so that raising an event
	// copies nothing.
	std::shared_ptr<const std::vector<Hook>> hookSnapshot_;
	void rebuildVehicleInputHandlers(); // with hooksMutex_ held
	bool startingUp_ = false;
	std::map<std::string, Command, std::less<>> commands_;
	std::unique_ptr<Binds> binds_;
};

} // namespace sim
