// From opening the plug-in library to its saved configuration applied:
// dlopen, getPlugin, onLoad (37 registrations, 3 hooks, the picture, the
// drawable) and every saved value run through its change handler.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "sim/core/Host.h"

namespace {

std::filesystem::path makeRoot() {
	const auto root = std::filesystem::temp_directory_path() / "brantel-bench-load";
	std::filesystem::remove_all(root);
	std::filesystem::create_directories(root / "plugins");
	std::filesystem::create_directories(root / "data" / "Brantel");
	std::filesystem::create_directories(root / "cfg");
	std::filesystem::copy_file(BRANTEL_PLUGIN_FILE, root / "plugins" / "Brantel.so");
	const auto picture = std::filesystem::path(BRANTEL_BUILD_ROOT) / "data" / "Brantel" / "speedometer.png";
	if (std::filesystem::exists(picture)) std::filesystem::copy_file(picture, root / "data" / "Brantel" / "speedometer.png");
	return root;
}

void LoadApplySaved(benchmark::State& state) {
	const auto root = makeRoot();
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
}
BENCHMARK(LoadApplySaved)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
