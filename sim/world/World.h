#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/game/Arena.h"
#include "sim/game/track/Course.h"

namespace sim {

class Console;

enum class Place { Menu, Freeplay, Online };

// Event names the game raises.
inline constexpr const char* kEventSetVehicleInput = "Function TAGame.Car_TA.SetVehicleInput";
inline constexpr const char* kEventAddGameBall = "Function TAGame.GameEvent_Soccar_TA.AddGameBall";
inline constexpr const char* kEventSetPlayerData = "Function TAGame.GFxNameplatesManager_TA.SetPlayerData";

// The game: the arena and its lock, where the player is, the local car, the
// ticks, the events and the plug-in code hooked to them.
//
// Only the game thread changes the arena, under the lock; other threads read
// it under the lock; the game thread reads freely. Code outside this unit
// reaches the arena only through the operations below, which keep to that.
class World {
public:
	// An empty arena in the menu, no events, hooks kept.
	void reset();
	// The game's rule variables, whose handlers write the rules.
	void addRuleVariables(Console& console);

	// ---- game thread ----
	// Runs queued events and pending Execute closures, then per car: the
	// input event, then its physics; then the balls. Counts and marks the tick.
	void tick();
	void raiseEvent(const std::string& name);
	// Raised at the start of the next tick, as the game tells of what happened.
	void queueEvent(std::string name);
	void setPlace(Place place);
	Place place() const { return place_.load(std::memory_order_relaxed); }
	bool hasGameState() const { return place() != Place::Menu; }
	std::uint32_t spawnLocalCar(game::Vec3 location, float pitch, float yaw, float roll);
	void despawnLocalCar();
	std::uint32_t localCarId() const { return localCarId_.load(std::memory_order_relaxed); }
	// Where the local car was among the cars when it spawned: its handles go
	// there first.
	std::uint32_t localCarSlot() const { return localCarSlot_.load(std::memory_order_relaxed); }
	void spawnBall();
	void clearBalls();
	long tickCount() const { return tickCount_.load(std::memory_order_relaxed); }

	// A car nobody drives (another player's); its id.
	std::uint32_t addCar(game::Vec3 location, float pitch, float yaw, float roll, int team);
	// False when there is no such car. The local car is only despawned.
	bool removeCar(std::uint32_t id);
	void setPhysicsEnabled(bool on);
	game::Rules rules();

	// ---- the arena's layout and laps (game thread) ----
	// Drives on the track from now on: its surfaces replace the arena's, the
	// balls go (a track has no goals), and the cars stand at the track's
	// spawn, the local car first, the others behind it.
	void driveOnTrack(std::string name, game::Track track);
	// Back on the standard arena: the cars on their team's kickoff spots, and
	// the game's ball when in a game.
	void driveOnStandardArena();
	bool onTrack();
	// The autopilot drives the local car on the track's line; false with no
	// track or no line.
	bool startAutopilot(game::Autopilot::Settings settings);
	// False when it was not driving.
	bool stopAutopilot();
	game::LapState lapState();
	// What the last ticks had to tell of laps, the autopilot and what left the
	// arena and was put back, in order.
	std::vector<std::string> takeCourseMessages();
	// The console's lines of the cars demolished and back on the field since
	// the last call, in order.
	std::vector<std::string> takeFieldMessages();

	// Runs f on the arena under the lock: a view no tick changes meanwhile.
	// Any thread.
	template <class F>
	decltype(auto) withWorld(F&& f) {
		std::lock_guard lock(mutex_);
		return std::forward<F>(f)(std::as_const(arena_));
	}
	// Runs f on the arena under the lock, to change it: on the game thread,
	// or where no tick runs (a set-up before the game starts).
	template <class F>
	decltype(auto) changeWorld(F&& f) {
		std::lock_guard lock(mutex_);
		return std::forward<F>(f)(arena_);
	}
	// Runs f on the local car under the lock; false when there is none.
	template <class F>
	bool withLocalCar(F&& f) {
		std::lock_guard lock(mutex_);
		game::CarState* car = localCar();
		if (car) {
			std::forward<F>(f)(*car);
		}
		return car != nullptr;
	}
	// Runs f on the first ball under the lock; false when there is none.
	template <class F>
	bool withBall(F&& f) {
		std::lock_guard lock(mutex_);
		if (arena_.balls().empty()) {
			return false;
		}
		std::forward<F>(f)(arena_.balls().front());
		return true;
	}
	// For plug-in calls, which come many a tick: only the game thread changes
	// the arena, so its own reads need no lock; nor do its changes while it
	// holds the world for the plug-in code it runs. Everything else locks.
	enum class Access { Read, Write };
	template <class F>
	decltype(auto) withWorldFor(Access access, F&& f) {
		std::unique_lock<std::recursive_mutex> lock(mutex_, std::defer_lock);
		if (!onGameThread() || (access == Access::Write && !heldHere())) {
			lock.lock();
		}
		return std::forward<F>(f)(arena_);
	}
	// The local car, or nullptr; with the world held (in f above, or in a tick).
	game::CarState* localCar();

	// Held by the game thread around the plug-in code it runs there (events,
	// Execute closures, the input event), so that the plug-in's changes of
	// the world take no lock of their own and other threads, which read
	// under the lock, always see the world between two such runs. Nested
	// holds on one thread count as one.
	class Hold {
	public:
		explicit Hold(World& world);
		~Hold();
		Hold(const Hold&) = delete;
		Hold& operator=(const Hold&) = delete;

	private:
		World& world_;
	};
	// This thread holds the world through a Hold.
	static bool heldHere();

	// The thread that ticks. Until one names itself, every thread is.
	bool onGameThread() const;
	void setGameThread();
	void forgetGameThread();

	// ---- hooks (any thread) ----
	using EventHandler = std::function<void(const std::string&)>;
	struct Hook {
		std::uintptr_t plugin;
		std::string event;
		EventHandler handler;
	};
	struct PendingTask {
		std::uintptr_t plugin;
		std::function<void()> run;
	};
	void addHook(Hook hook);
	void removeHooks(std::uintptr_t plugin, const std::string& event);
	void execute(PendingTask task);
	// Drops the plug-in's hooks and pending closures.
	void forgetPlugin(std::uintptr_t plugin);

private:
	void runPendingTasks();
	void raiseVehicleInput();
	void rebuildVehicleInputHandlers(); // with hooksMutex_ held

	std::recursive_mutex mutex_;
	game::Arena arena_;
	std::atomic<Place> place_{Place::Menu};
	std::atomic<std::uint32_t> localCarId_{0};
	std::atomic<std::uint32_t> localCarSlot_{0};
	std::atomic<long> tickCount_{0};
	std::vector<std::uint32_t> tickCars_; // the cars of the running tick, kept to spare an allocation a tick
	std::vector<std::string> fieldMessages_; // not yet taken
	std::atomic<bool> gameThreadSet_{false};

	std::mutex tasksMutex_;
	std::vector<PendingTask> tasks_;
	std::vector<std::string> queuedEvents_;
	mutable std::mutex hooksMutex_;
	std::vector<Hook> hooks_;
	// The handlers of the per-tick input event, rebuilt when hooks change, so
	// that a tick takes them without copying each one.
	std::shared_ptr<const std::vector<EventHandler>> vehicleInputHandlers_;
	// Every hook, replaced whole when hooks change, so that raising an event
	// copies nothing.
	std::shared_ptr<const std::vector<Hook>> hookSnapshot_;
};

} // namespace sim
