// The plug-in side of drawing the speedometer: renderSpeedometer against the
// simulated host, with the canvas emptied after every pass so nothing piles
// up. HostCallsOnly makes the same host calls without the plug-in's logic;
// the difference is what the overlay itself costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "src/Brantel.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"
#include "sim/host/Host.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();
extern "C" void deleteMe();

namespace {

constexpr std::uintptr_t kPluginId = 7;

// Sets up a whole plug-in for one benchmark: a temp root with a random suffix, the speedometer
// picture copied into its data folder, and the plug-in loaded by hand through getPlugin and
// onLoad. It then switches the overlay on at scale 2 and sets the local car driving at 500 uu/s in
// gear 3.
struct LoadedPlugin {
	std::filesystem::path root;
	Brantel* plugin = nullptr;

	LoadedPlugin() {
		std::random_device random;
		root = std::filesystem::temp_directory_path() / ("brantel-overlay-bench-" + std::to_string(random()));
		std::filesystem::create_directories(root / "plugins");
		std::filesystem::create_directories(root / "data" / "Brantel");
		std::filesystem::create_directories(root / "cfg");
		std::filesystem::copy_file(std::filesystem::path(BRANTEL_SOURCE_DIR) / "assets" / "speedometer.png",
			root / "data" / "Brantel" / "speedometer.png");
		sim::Host& host = sim::Host::get();
		host.reset(root);
		host.setPhysicsEnabled(false);
		auto* handle = getPlugin();
		(*handle)->cvarManager = std::make_shared<CVarManagerWrapper>(kPluginId);
		(*handle)->gameWrapper = std::make_shared<GameWrapper>(kPluginId);
		(*handle)->onLoad();
		// getPlugin's handle holds the Brantel object; the cast reaches renderSpeedometer and
		// speedometerImage.
		plugin = static_cast<Brantel*>(handle->get());
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({0, 0, 17});
		host.console("brantel_plugin_enabled 1; brantel_speedgui_enable 1; brantel_speedgui_scale 2");
		host.console("brantel_speedgui_horizontal 100; brantel_speedgui_vertical 50");
		host.console("brantel_manual_transmission_0 1000; brantel_manual_transmission_1 1500; brantel_manual_transmission_2 2000");
		host.tick();
		// Gear 3 is the one HostCallsOnly draws as its string.
		storeRelaxed(carControlState.currentGear, 3);
		host.withLocalCar([&](auto& car) {
			car.velocity = {500.0f, 0.0f, 0.0f};
		});
	}
	// Undoes the constructor: the host forgets the plug-in and it is deleted before the host is
	// reset and the root removed. The error_code overload of remove_all reports a failure instead
	// of throwing out of the destructor.
	~LoadedPlugin() {
		sim::Host::get().forgetPlugin(kPluginId);
		deleteMe();
		sim::Host::get().reset(root);
		std::error_code ignored;
		std::filesystem::remove_all(root, ignored);
	}
};

void Overlay(benchmark::State& state) {
	LoadedPlugin loaded;
	sim::CanvasFrame frame;
	// Reserved once: clear below keeps the capacity, so the timed passes add commands without
	// growing it.
	frame.commands.reserve(8);
	sim::CanvasState canvas;
	canvas.frame = &frame;
	// The wrapper carries only the canvas address, so canvas and frame, declared first, must
	// outlive it.
	const CanvasWrapper wrapper(reinterpret_cast<std::uintptr_t>(&canvas));
	for (auto _ : state) {
		loaded.plugin->renderSpeedometer(wrapper);
		// Keeps the drawn commands observable so the pass is not optimised away.
		benchmark::DoNotOptimize(frame.commands.data());
		frame.commands.clear();
	}
}
BENCHMARK(Overlay);

void HostCallsOnly(benchmark::State& state) {
	LoadedPlugin loaded;
	sim::CanvasFrame frame;
	frame.commands.reserve(8);
	sim::CanvasState canvas;
	canvas.frame = &frame;
	CanvasWrapper wrapper(reinterpret_cast<std::uintptr_t>(&canvas));
	// The plug-in's own game wrapper and picture, so these calls reach the same host objects as in
	// Overlay.
	GameWrapper& game = *loaded.plugin->gameWrapper;
	ImageWrapper* image = loaded.plugin->speedometerImage.get();
	for (auto _ : state) {
		CarWrapper car = game.GetLocalCar();
		benchmark::DoNotOptimize(car.IsNull());
		benchmark::DoNotOptimize(game.IsInGame());
		benchmark::DoNotOptimize(game.IsInOnlineGame());
		// Position {100, 50} and scale 2 are the values the constructor set through
		// brantel_speedgui_horizontal, brantel_speedgui_vertical and brantel_speedgui_scale.
		wrapper.SetColor(255, 255, 255, 255);
		wrapper.SetPosition({100, 50});
		wrapper.DrawTexture(image, 2.0f);
		benchmark::DoNotOptimize(image->GetSize());
		wrapper.SetColor(255, 255, 255, 255);
		wrapper.SetPosition({349, 391});
		wrapper.DrawString("3", 2.0f, 2.0f);
		wrapper.SetColor(0, 0, 0, 255);
		CarWrapper again = game.GetLocalCar();
		benchmark::DoNotOptimize(again.GetForwardSpeed());
		benchmark::DoNotOptimize(again.GetForwardSpeed());
		wrapper.DrawLine({356, 334}, {174, 153});
		benchmark::DoNotOptimize(frame.commands.data());
		frame.commands.clear();
	}
}
BENCHMARK(HostCallsOnly);

} // namespace

BENCHMARK_MAIN();
