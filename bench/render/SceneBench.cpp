// One frame of the 3-D view at 1280 x 720 with two cars and the ball, built
// and drawn offscreen to the end (glFinish), as the window draws it: the
// game view, the HUD, the minimap and the scene. Frames a second are the
// benchmark's items a second; scripts/instructions.sh counts its
// instructions with the rasteriser on the calling thread.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <filesystem>
#include <random>
#include <string>

#include "sim/host/Host.h"
#include "sim/render/FrameRenderer.h"

// One whole frame: built, drawn and finished by the rasteriser (which may
// otherwise work on after the call). Apart, so callgrind can count it.
__attribute__((noinline)) void drawFrame(sim::render::FrameRenderer& renderer) {
	renderer.frame();
	glFinish();
}

namespace {

void BM_SceneFrame(benchmark::State& state) {
	std::random_device random;
	const auto root = std::filesystem::temp_directory_path() / ("brantel-render-bench-" + std::to_string(random()));
	std::filesystem::create_directories(root / "cfg");
	sim::Host& host = sim::Host::get();
	host.reset(root);
	host.setPhysicsEnabled(false);
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, -2500, 17}, 0, 16384, 0);
	host.addCar({400, -600, 17}, 0, -16384, 0, 1);
	host.spawnBall();
	{
		sim::render::FrameRenderer renderer(host, 1280, 720);
		renderer.frame();
		// The first screenshot makes the offscreen context; frames draw into it from then on.
		std::string refused;
		try {
			renderer.screenshot(root / "first.png");
		} catch (const sim::Refused& e) {
			refused = e.what();
		}
		if (!refused.empty()) {
			state.SkipWithError(refused.c_str());
		} else {
			for (auto _ : state) {
				drawFrame(renderer);
			}
			state.SetItemsProcessed(state.iterations());
		}
	}
	host.reset(root);
	std::error_code ignored;
	std::filesystem::remove_all(root, ignored);
}
// The rasteriser works on threads of its own: frames a second in real time.
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
