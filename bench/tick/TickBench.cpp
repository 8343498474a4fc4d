// The vehicle-input tick with all six steps switched on, on the ground and in
// the air, against the floor of the host calls it must make; each reports the
// heap allocations per tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/tick/AllocationCounter.h"
#include "src/Brantel.h"
#include "bench/tick/HostCallFloor.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"
#include "sim/host/Host.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();

namespace {

constexpr std::uintptr_t kPluginId = 7;

// Loads the plug-in on the first call only, into a fixed temp root, with the seven settings below.
// It then places a local car in freeplay with physics off and ticks once. Every benchmark in the
// file shares this plug-in and its host.
Brantel& loadedPlugin() {
	static Brantel* plugin = [] {
		auto& host = sim::Host::get();
		const auto root = std::filesystem::temp_directory_path() / "brantel-tick-bench";
		std::filesystem::create_directories(root / "plugins");
		std::filesystem::create_directories(root / "data" / "Brantel");
		std::filesystem::create_directories(root / "cfg");
		host.reset(root);
		auto* handle = getPlugin();
		(*handle)->cvarManager = std::make_shared<CVarManagerWrapper>(kPluginId);
		(*handle)->gameWrapper = std::make_shared<GameWrapper>(kPluginId);
		(*handle)->onLoad();
		for (const char* line : {"brantel_plugin_enabled 1", "brantel_torque_addition 500",
				 "brantel_base_speed_multiplier 1.5", "brantel_auto_acceleration 1200",
				 "brantel_braking_force_multiplier 2", "brantel_manual_transmission_0 2000",
				 "brantel_gravity_dynamic_enabled 1"}) {
			host.console(line);
		}
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({0, 0, 17});
		host.setPhysicsEnabled(false);
		host.tick();
		return static_cast<Brantel*>(handle->get());
	}();
	return *plugin;
}

// Cruising forwards at full throttle with a touch of yaw, the cruise mode on.
void placeCar(bool onGround) {
	auto& host = sim::Host::get();
	host.withLocalCar([&](auto& car) {
		car.velocity = {1200, 0, 0};
		car.onGround = onGround;
		car.controls.throttle = 1.0f;
		car.controls.yaw = 0.3f;
		storeRelaxed(carControlState.autoAccelerationState, static_cast<int>(AutoAccelerationOn));
		storeRelaxed(carControlState.airborneTicks, 0);
	});
}

// Takes the name after "call":" from each trace line, up to the next quote; 8 is the length of
// that marker. A line holding {"call":"GetLocalCar",...} gives GetLocalCar, and a line without the
// marker gives nothing.
std::vector<std::string> callNames(const std::vector<std::string>& lines) {
	std::vector<std::string> names;
	for (const auto& line : lines) {
		const auto at = line.find("\"call\":\"");
		if (at != std::string::npos) {
			const auto begin = at + 8;
			names.push_back(line.substr(begin, line.find('"', begin) - begin));
		}
	}
	return names;
}

// The floor is only a floor if it makes the very calls the tick makes.
template <class Tick, class Floor>
bool sameHostCalls(Tick&& tick, Floor&& floor, std::string& difference) {
	auto& trace = sim::trace::Trace::get();
	trace.capture(true, true);
	// Drains whatever was captured before, so the tick's list holds its own calls only.
	trace.takeCaptured();
	tick();
	const auto tickCalls = callNames(trace.takeCaptured());
	floor();
	const auto floorCalls = callNames(trace.takeCaptured());
	trace.capture(false);
	// Compared in order, so the same calls in another order also fail. On a mismatch, difference
	// reads as the tick's names, then "| floor: ", then the floor's names.
	if (tickCalls == floorCalls) {
		return true;
	}
	for (const auto& name : tickCalls) {
		difference += name + " ";
	}
	difference += "| floor: ";
	for (const auto& name : floorCalls) {
		difference += name + " ";
	}
	return false;
}

// Holds the world for the whole timed loop and divides every allocation between the two counter
// reads by the iterations: 0 allocations over 1000 ticks reports allocs/tick 0, and 500 reports
// 0.5.
template <class Work>
void measure(benchmark::State& state, Work&& work) {
	// As in the host's tick: the game thread holds the world while the
	// plug-in's handler runs.
	sim::Host::WorldHold world(sim::Host::get());
	const std::uint64_t before = allocationCount();
	for (auto _ : state) {
		work();
	}
	state.counters["allocs/tick"] = benchmark::Counter(static_cast<double>(allocationCount() - before) /
		static_cast<double>(state.iterations()));
}

const std::string eventName = "Function TAGame.Car_TA.SetVehicleInput";
// Zero until resolveKeys runs, as a namespace-scope array; only the floors read it.
int keyIndices[4];
void resolveKeys() {
	const char* names[4] = {"E", "Q", "XboxTypeS_DPad_Down", "XboxTypeS_DPad_Up"};
	for (int i = 0; i < 4; ++i) {
		// Looked up by name from the host, once in each floor benchmark.
		keyIndices[i] = sim::Host::keyIndex(names[i]);
	}
}

void BM_TickOnGround(benchmark::State& state) {
	Brantel& plugin = loadedPlugin();
	placeCar(true);
	measure(state, [&] { plugin.onSetVehicleInput(eventName); });
}

void BM_FloorOnGround(benchmark::State& state) {
	Brantel& plugin = loadedPlugin();
	resolveKeys();
	placeCar(true);
	std::string difference;
	if (!sameHostCalls([&] { plugin.onSetVehicleInput(eventName); },
			[&] { floorTickOnGround(*plugin.gameWrapper, keyIndices); }, difference)) {
		state.SkipWithError(("the floor makes other calls than the tick: " + difference).c_str());
		return;
	}
	// The check ran the real tick once, which may have changed the car, so the car is placed again
	// before measuring.
	placeCar(true);
	measure(state, [&] { floorTickOnGround(*plugin.gameWrapper, keyIndices); });
}

void BM_TickInTheAirWithDynamicGravity(benchmark::State& state) {
	Brantel& plugin = loadedPlugin();
	// Off the ground, so the tick takes its air path with dynamic gravity on.
	placeCar(false);
	measure(state, [&] { plugin.onSetVehicleInput(eventName); });
}

void BM_FloorInTheAir(benchmark::State& state) {
	Brantel& plugin = loadedPlugin();
	resolveKeys();
	placeCar(false);
	// A command as long as the tick's after a few hundred thousand ticks.
	const std::string command = "sv_soccar_gravity -100650";
	std::string difference;
	if (!sameHostCalls([&] { plugin.onSetVehicleInput(eventName); },
			[&] { floorTickInTheAir(*plugin.gameWrapper, *plugin.cvarManager, keyIndices, command); },
			difference)) {
		state.SkipWithError(("the floor makes other calls than the tick: " + difference).c_str());
		return;
	}
	measure(state, [&] { floorTickInTheAir(*plugin.gameWrapper, *plugin.cvarManager, keyIndices, command); });
}

} // namespace

BENCHMARK(BM_TickOnGround);
BENCHMARK(BM_FloorOnGround);
BENCHMARK(BM_TickInTheAirWithDynamicGravity);
BENCHMARK(BM_FloorInTheAir);

BENCHMARK_MAIN();
