// Ticks per second of the whole headless game as a user runs it: the host's
// tick with the plug-in loaded and every car feature on, so that its
// vehicle-input handler runs once for each car every tick, and the physics.
// items_per_second is ticks/s; allocs/tick counts heap allocations through
// operator new once the game runs, engine allocs/tick those the physics
// engine's own allocator takes from the system heap; a run on the standard
// arena in which a tick allocates at all ends in an error. scripts/instructions.sh counts the
// instructions of a tick here.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/tick/AllocationCounter.h"
#include "sim/game/Orientation.h"
#include "sim/game/arena/Spots.h"
#include "sim/game/engine/EngineHeap.h"
#include "sim/game/track/Course.h"
#include "sim/game/track/TrackFile.h"
#include "sim/host/Host.h"
#include "src/Brantel.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();

namespace {

constexpr std::uintptr_t kPluginId = 9;
const char* const kCircuitFile = BRANTEL_CIRCUIT_FILE;

// The settings of bench/headless/all_features.sim: every car feature on.
void loadPlugin() {
	static const bool loaded = [] {
		auto& host = sim::Host::get();
		const auto root = std::filesystem::temp_directory_path() / "brantel-game-bench";
		std::filesystem::create_directories(root / "plugins");
		std::filesystem::create_directories(root / "data" / "Brantel");
		std::filesystem::create_directories(root / "cfg");
		host.reset(root);
		auto* handle = getPlugin();
		(*handle)->cvarManager = std::make_shared<CVarManagerWrapper>(kPluginId);
		(*handle)->gameWrapper = std::make_shared<GameWrapper>(kPluginId);
		(*handle)->onLoad();
		for (const char* line : {"brantel_plugin_enabled 1", "brantel_torque_addition 800",
				 "brantel_base_speed_multiplier 1.5", "brantel_braking_force_multiplier 2",
				 "brantel_auto_acceleration 1200", "brantel_auto_acceleration_fly_mode_enabled 1",
				 "brantel_manual_transmission_0 1500", "brantel_manual_transmission_1 2500",
				 "brantel_gravity_dynamic_enabled 1", "brantel_speedgui_enable 1"}) {
			host.console(line);
		}
		return true;
	}();
	(void)loaded;
}

// Every car's input, drawn anew after 2 to 60 ticks, from a fixed seed. The
// draws take the generator's raw words, so they are the same with every
// standard library.
class RandomDrivers {
public:
	explicit RandomDrivers(std::size_t cars) : ticksLeft_(cars, 0) {}

	void drive(std::span<sim::game::CarState> cars) {
		for (std::size_t i = 0; i < cars.size() && i < ticksLeft_.size(); ++i) {
			if (ticksLeft_[i]-- > 0) {
				continue;
			}
			sim::game::CarControls& c = cars[i].controls;
			c.throttle = axis();
			c.steer = axis();
			c.pitch = axis();
			c.yaw = axis();
			c.roll = axis();
			c.jump = (random_() & 3u) == 0; // a quarter of the time
			c.boost = (random_() & 1u) == 0;
			c.handbrake = (random_() & 7u) == 0;
			ticksLeft_[i] = 1 + static_cast<int>(random_() % 59u); // this tick and 1 to 59 more
		}
	}

private:
	float axis() { return static_cast<float>(random_() % 2001u) / 1000.0f - 1.0f; }

	std::mt19937 random_{20261217u};
	std::vector<int> ticksLeft_;
};

// A fresh freeplay game: the local car and `others` more on the kickoff
// spots, team by team, with or without the ball.
void startGame(int others, bool withBall) {
	auto& host = sim::Host::get();
	host.setPlace(sim::Place::Menu);
	host.setPlace(sim::Place::Freeplay);
	host.setPhysicsEnabled(true);
	const auto blue = sim::game::arena::kickoffSpots(0);
	const auto orange = sim::game::arena::kickoffSpots(1);
	auto at = [](const sim::game::arena::CarStart& s) { return sim::game::Vec3{s.location.x, s.location.y, 17.0f}; };
	host.spawnLocalCar(at(blue[0]), 0.0f, blue[0].yaw * sim::game::kUnitsPerRadian, 0.0f);
	for (int i = 1; i <= others; ++i) {
		const int team = i % 2 == 0 ? 0 : 1;
		const auto& spot = team == 0 ? blue[static_cast<std::size_t>(i / 2)] : orange[static_cast<std::size_t>(i / 2)];
		host.addCar(at(spot), 0.0f, spot.yaw * sim::game::kUnitsPerRadian, 0.0f, team);
	}
	if (!withBall) {
		host.clearBalls();
	}
}

// On a track random inputs soon take a car over its edge: one that has
// fallen well below the spawn starts again from it.
void keepOnTrack(const sim::game::Course& course, std::span<sim::game::CarState> cars) {
	constexpr float kFallen = 2000.0f; // uu below the spawn
	for (std::size_t i = 0; i < cars.size(); ++i) {
		if (cars[i].location.z < course.track().spawn.z - kFallen) {
			course.placeAtSpawn(cars[i], static_cast<int>(i));
		}
	}
}

// The same cars on the circuit track, which has no ball: stacked behind
// each other at its spawn.
void startOnCircuit(benchmark::State& state, int others) {
	startGame(others, false);
	try {
		sim::Host::get().driveOnTrack("circuit", sim::game::readTrackFile(kCircuitFile));
	} catch (const sim::Refused& e) {
		state.SkipWithError(e.what());
	}
}

// Whether the count of the engine's allocations is the one of the allocator
// the engine uses: a block too large for its slabs is counted.
bool engineAllocationsCounted() {
	const std::uint64_t before = sim::game::engine::engineHeapAllocations();
	void* block = btAlignedAlloc(1 << 20, 16);
	btAlignedFree(block);
	return sim::game::engine::engineHeapAllocations() == before + 1;
}

enum class Layout { Standard, StandardWithBall, Circuit };

void runGame(benchmark::State& state, int others, Layout layout) {
	loadPlugin();
	if (layout == Layout::Circuit) {
		startOnCircuit(state, others);
		if (state.error_occurred()) {
			return;
		}
	} else {
		startGame(others, layout == Layout::StandardWithBall);
	}
	if (!engineAllocationsCounted()) {
		state.SkipWithError("the engine's allocations are not counted");
		return;
	}
	auto& host = sim::Host::get();
	RandomDrivers drivers(static_cast<std::size_t>(others + 1));
	auto driveAndTick = [&] {
		host.changeWorld([&](sim::game::Arena& arena) {
			drivers.drive(arena.cars());
			if (const sim::game::Course* course = arena.course()) {
				keepOnTrack(*course, arena.cars());
			}
		});
		host.tick();
	};
	// A second of game first: whatever the game allocates once is allocated.
	for (int i = 0; i < 120; ++i) {
		driveAndTick();
	}
	// Counted inside the loop: the benchmark's own start and end of it allocate.
	std::uint64_t first = 0, last = 0, engineFirst = 0, engineLast = 0;
	bool started = false;
	for (auto _ : state) {
		if (!started) {
			first = allocationCount();
			engineFirst = sim::game::engine::engineHeapAllocations();
			started = true;
		}
		driveAndTick();
		last = allocationCount();
		engineLast = sim::game::engine::engineHeapAllocations();
	}
	state.SetItemsProcessed(state.iterations());
	const auto ticks = static_cast<double>(state.iterations());
	state.counters["allocs/tick"] = benchmark::Counter(static_cast<double>(last - first) / ticks);
	state.counters["engine allocs/tick"] = benchmark::Counter(static_cast<double>(engineLast - engineFirst) / ticks);
	// A tick allocates nothing: one that does is a fault to find, not a figure.
	// On a track the laps' messages, printed as a car crosses a gate, do.
	if (layout != Layout::Circuit && (last != first || engineLast != engineFirst)) {
		state.SkipWithError(("the game allocated " + std::to_string(last - first) + " times and the engine "
			+ std::to_string(engineLast - engineFirst) + " times in " + std::to_string(state.iterations())
			+ " ticks")
								.c_str());
	}
}

// One car alone, without the ball.
void BM_OneCar(benchmark::State& state) {
	runGame(state, 0, Layout::Standard);
}
BENCHMARK(BM_OneCar);

// Two cars a team and the ball, on the standard arena.
void BM_TwoATeamWithBall(benchmark::State& state) {
	runGame(state, 3, Layout::StandardWithBall);
}
BENCHMARK(BM_TwoATeamWithBall);

// One car alone on the circuit track.
void BM_OneCarOnCircuit(benchmark::State& state) {
	runGame(state, 0, Layout::Circuit);
}
BENCHMARK(BM_OneCarOnCircuit);

// Two cars a team on the circuit track.
void BM_TwoATeamOnCircuit(benchmark::State& state) {
	runGame(state, 3, Layout::Circuit);
}
BENCHMARK(BM_TwoATeamOnCircuit);

} // namespace
