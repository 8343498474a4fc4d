// The settings page's cost per pass: a frame with the page drawn, all
// sections open, minus a frame with the same window and no page. The page
// looks up 33 settings per pass and writes nothing unless the user acts.
#include <benchmark/benchmark.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <memory>

#include "src/Brantel.h"
#include "sim/host/Host.h"
#include "sim/trace/Trace.h"
#include "tests/support/HeadlessImGui.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();

namespace {

constexpr std::uintptr_t kPluginId = 7;

struct PageOnHost {
	PageOnHost() {
		root = std::filesystem::temp_directory_path() / "brantel-page-bench";
		std::filesystem::create_directories(root / "cfg");
		std::filesystem::create_directories(root / "data" / "Brantel");
		host.reset(root);
		sim::trace::Trace::get().capture(false);
		handle = getPlugin();
		(*handle)->cvarManager = std::make_shared<CVarManagerWrapper>(kPluginId);
		(*handle)->gameWrapper = std::make_shared<GameWrapper>(kPluginId);
		(*handle)->onLoad();
		plugin = static_cast<Brantel*>(handle->get());

		context = makeHeadlessImGuiContext(1280, 720);
		plugin->BindImGuiContext(reinterpret_cast<std::uintptr_t>(context));
	}
	~PageOnHost() {
		host.forgetPlugin(kPluginId);
		ImGui::DestroyContext(context);
		host.reset(root);
	}

	void frame(bool withPage) {
		ImGui::NewFrame();
		ImGui::SetNextWindowSize(ImVec2(1000, 680));
		ImGui::Begin("Settings");
		for (const char* section : {"Basic", "Advanced", "Misc"}) {
			ImGui::GetCurrentWindow()->StateStorage.SetInt(ImGui::GetID(section), 1);
		}
		if (withPage) plugin->RenderSettings();
		ImGui::End();
		ImGui::Render();
	}

	sim::Host& host = sim::Host::get();
	std::filesystem::path root;
	std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* handle = nullptr;
	Brantel* plugin = nullptr;
	ImGuiContext* context = nullptr;
};

void BM_FrameWithPage(benchmark::State& state) {
	PageOnHost page;
	// The plug-in is off, so the speed graph schedules nothing either.
	for (auto _ : state) page.frame(true);
}

void BM_FrameWithoutPage(benchmark::State& state) {
	PageOnHost page;
	for (auto _ : state) page.frame(false);
}

} // namespace

BENCHMARK(BM_FrameWithPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
