// From opening the plug-in library to its saved configuration applied:
// dlopen, getPlugin, onLoad (37 registrations, 3 hooks, the picture, the
// drawable) and every saved value run through its change handler.
#include <benchmark/benchmark.h>

#include "tests/support/TestRoot.h"
#include "sim/host/Host.h"

namespace {

void LoadApplySaved(benchmark::State& state) {
	const auto root = makeTestRoot("brantel-bench-load");
	installBuiltPlugin(root);
	auto& host = sim::Host::get();
	host.reset(root);
	// A saved configuration holding every setting, as writeconfig leaves it.
	host.loadPlugin("brantel");
	host.console("brantel_max_speed 5000; brantel_plugin_enabled 1; brantel_gravity 900; brantel_manual_transmission_0 1500");
	host.writeConfig();
	host.unloadPlugin("brantel");
	host.reset(root);
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	for (auto _ : state) {
		const bool loaded = host.loadPlugin("brantel");
		benchmark::DoNotOptimize(loaded);
		state.PauseTiming();
		host.unloadPlugin("brantel");
		host.takeConsoleOutput();
		state.ResumeTiming();
	}
	host.reset(root);
	removeTestRoot(root);
}
BENCHMARK(LoadApplySaved)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
